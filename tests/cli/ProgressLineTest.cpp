/*
 * Pins the progress text character for character through a table of figures, then checks how
 * ProgressLine draws it on a stream: each redraw starts with a carriage return, and a second
 * Finish adds no second newline.
 */
#include "ProgressLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

namespace padmill {
namespace {

struct LineCase {
    int32_t total;
    int32_t done;
    double seconds;
    uint64_t runBytes;
    const char* expected;
};

class ProgressText : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressText, ShowsPercentThroughputAndTimeLeft) {
    const LineCase& line = GetParam();
    EXPECT_EQ(FormatProgress(line.total, line.done, line.seconds, line.runBytes), line.expected);
}

constexpr uint64_t kMiB = 1024 * 1024;

// Percent and bar cells are rounded down, and zero seconds leaves out throughput and time left.
// With 1 of 4 files done in 10 s and 4096 MiB in all, 7.5 of 30 cells become 7, the 1024 MiB done
// give 102.4 MiB/s, and the 3 files left take 3 * 10 = 30 s.
INSTANTIATE_TEST_SUITE_P(
    Figures, ProgressText,
    ::testing::Values(
        LineCase{100, 0, 0.0, kMiB, "[------------------------------]   0%"},
        LineCase{747, 11, 0.0, 747 * kMiB, "[------------------------------]   1%"},
        LineCase{3, 2, 0.0, 300, "[####################----------]  66%"},
        LineCase{4, 1, 10.0, 4096 * kMiB, "[#######-----------------------]  25%  102.4 MiB/s  残り 0:00:30"},
        LineCase{100, 100, 2.0, 200 * kMiB,
                 "[##############################] 100%  100.0 MiB/s  残り 0:00:00"},
        LineCase{10, 5, 1.0, 1000, "[###############---------------]  50%  500.0 B/s  残り 0:00:01"},
        LineCase{20, 1, 60.0, 40ull * 1024 * kMiB,
                 "[#-----------------------------]   5%  34.1 MiB/s  残り 0:19:00"},
        LineCase{100, 1, 60.0, 6000 * kMiB,
                 "[------------------------------]   1%  1.0 MiB/s  残り 1:39:00"}));

TEST(ProgressLineOutput, RedrawsInPlaceAndEndsItsLineOnce) {
    std::ostringstream terminal;
    ProgressLine line(terminal, 100);
    line.Show(100, 0);
    line.Show(100, 100);
    line.Finish();
    line.Finish();
    const std::string text = terminal.str();
    EXPECT_EQ(text.front(), '\r');
    EXPECT_NE(text.find("\r[##############################] 100%"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // The first newline found is also the last character, so there is exactly one.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
}

}  // namespace
}  // namespace padmill
