/*
 * Checks the text of the progress line and how it is redrawn on a terminal. FormatProgress is
 * tested as a plain function of its figures, from a table, so no clock is involved. ProgressLine
 * is driven through Show and Finish into a string stream, where the control characters can be
 * examined.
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
    // At 0.0 there is nothing to divide by, and the line leaves out both throughput and time left.
    double seconds;
    // The size of the whole run, not the bytes written so far; the throughput takes the share done
    // / total of it.
    uint64_t runBytes;
    int32_t fileCount;
    const char* expected;
};

class ProgressText : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressText, ShowsPercentThroughputTimeLeftAndTheFile) {
    const LineCase& line = GetParam();
    EXPECT_EQ(FormatProgress(line.total, line.done, line.seconds, line.runBytes, line.fileCount),
              line.expected);
}

constexpr uint64_t kMiB = 1024 * 1024;

// Figures are cut, not rounded: 2 of 3 is 66%, and 1 of 4 fills 7 of the 30 cells. That row has
// written 1024 of 4096 MiB in 10 seconds, so 102.4 MiB/s, and the other three quarters need 30
// seconds. With 300 steps for 3 files, step 150 lies in file 2, and step 300 stays at 3 / 3.
INSTANTIATE_TEST_SUITE_P(
    Figures, ProgressText,
    ::testing::Values(LineCase{100, 0, 0.0, kMiB, 1, "[------------------------------]   0%"},
                      LineCase{747, 11, 0.0, 747 * kMiB, 1, "[------------------------------]   1%"},
                      LineCase{3, 2, 0.0, 300, 1, "[####################----------]  66%"},
                      LineCase{4, 1, 10.0, 4096 * kMiB, 1,
                               "[#######-----------------------]  25%  102.4 MiB/s  残り 0:00:30"},
                      LineCase{100, 100, 2.0, 200 * kMiB, 1,
                               "[##############################] 100%  100.0 MiB/s  残り 0:00:00"},
                      LineCase{10, 5, 1.0, 1000, 1,
                               "[###############---------------]  50%  500.0 B/s  残り 0:00:01"},
                      LineCase{20, 1, 60.0, 40ull * 1024 * kMiB, 1,
                               "[#-----------------------------]   5%  34.1 MiB/s  残り 0:19:00"},
                      LineCase{100, 1, 60.0, 6000 * kMiB, 1,
                               "[------------------------------]   1%  1.0 MiB/s  残り 1:39:00"},
                      // With several files, the one being written; the next counts once one is finished.
                      LineCase{300, 0, 0.0, 3 * kMiB, 3, "[------------------------------]   0%  1 / 3"},
                      LineCase{300, 100, 0.0, 3 * kMiB, 3, "[##########--------------------]  33%  2 / 3"},
                      LineCase{300, 150, 1.0, 3 * kMiB, 3,
                               "[###############---------------]  50%  1.5 MiB/s  残り 0:00:01  2 / 3"},
                      LineCase{300, 300, 1.0, 3 * kMiB, 3,
                               "[##############################] 100%  3.0 MiB/s  残り 0:00:00  3 / 3"}));

TEST(ProgressLineOutput, RedrawsInPlaceAndEndsItsLineOnce) {
    std::ostringstream terminal;
    ProgressLine line(terminal, 100, 1);
    line.Show(100, 0);
    line.Show(100, 100);
    line.Finish();
    line.Finish();
    const std::string text = terminal.str();
    EXPECT_EQ(text.front(), '\r');
    EXPECT_NE(text.find("\r[##############################] 100%"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    // The first newline is also the last character, so the second Finish added none.
    EXPECT_EQ(text.find('\n'), text.size() - 1);
}

// Progress comes faster than the line is redrawn, but the start of the next file is drawn at once.
TEST(ProgressLineOutput, DrawsTheNextFileAtOnce) {
    std::ostringstream terminal;
    ProgressLine line(terminal, 200, 2);
    line.Show(200, 0);
    line.Show(200, 50);
    line.Show(200, 100);
    const std::string text = terminal.str();
    // Only the last drawing is examined, so it does not matter whether step 50 was drawn.
    const size_t last = text.rfind('\r');
    ASSERT_NE(last, std::string::npos);
    EXPECT_TRUE(text.substr(last).starts_with("\r[###############---------------]  50%")) << text;
    // The closing escape sequence erases to the end of the line, clearing what a longer earlier
    // drawing left. Throughput and time left depend on the clock, so only the two ends are
    // compared.
    EXPECT_TRUE(text.ends_with("  2 / 2\033[K")) << text;
}

}  // namespace
}  // namespace padmill
