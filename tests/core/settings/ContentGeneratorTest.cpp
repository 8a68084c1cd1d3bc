#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/Velloxinfo.h"

namespace padmill {
namespace {

struct NewlineCase {
    NewlineStyle newlineType;
    std::string bytes;
};

void PrintTo(const NewlineCase& c, std::ostream* out) {
    *out << "type " << static_cast<int>(c.newlineType);
}

class NewlineBytesTest : public ::testing::TestWithParam<NewlineCase> {};

TEST_P(NewlineBytesTest, GivesTheBytesOfTheStyle) {
    VelloxCommonInfo info;
    info.SetNewlineType(GetParam().newlineType);
    uint8_t bytes[2] = {0, 0};
    const int count = info.NewlineBytes(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Styles, NewlineBytesTest,
                         ::testing::Values(NewlineCase{NewlineStyle::kLf, "\n"},
                                           NewlineCase{NewlineStyle::kCr, "\r"},
                                           NewlineCase{NewlineStyle::kCrLf, "\r\n"},
                                           NewlineCase{static_cast<NewlineStyle>(7), "\r\n"}));

// Random text with the pool of the newline and "A" in CR+LF style, seeded so that the draws are
// the check values 346, 130, 10982, 1090, 11656, 7117, 17595: all even but the sixth, so the
// newline is drawn five times and then "A".
class RandomTextDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (CharTableEntry& entry : info.GetCharTable()) {
            entry.enabled = entry.code == '\n' || entry.code == 'A';
        }
        info.RebuildCharPool();
        info.SetNewlineType(NewlineStyle::kCrLf);
        info.SeedRandom(0);
    }

    std::string Fill(uint32_t n, bool lastBlock) {
        std::string buffer(n, '\0');
        EXPECT_EQ(
            info.FillRandomText(reinterpret_cast<uint8_t*>(buffer.data()), FileBlock::Rest(n), lastBlock), n);
        return buffer;
    }

    VelloxCommonInfo info;
};

// At the end of a file a newline that does not fit is drawn again until another character comes.
TEST_F(RandomTextDrawTest, FinalSlotOfAFileIsDrawnAgainUntilItIsNotTheNewline) {
    EXPECT_EQ(Fill(5, 1), "\r\n\r\nA");
    EXPECT_EQ(info.NextRandom(), 17595);
    EXPECT_NE(Fill(1, 0), "\n") << "an LF owed past the end of a file";
}

// The owed LF takes a draw of its own, which is discarded.
TEST_F(RandomTextDrawTest, OwedLfCostsADrawOfItsOwn) {
    EXPECT_EQ(Fill(3, 0), "\r\n\r");
    EXPECT_EQ(Fill(2, 1), "\nA");
    EXPECT_EQ(info.NextRandom(), 17595);
}

TEST(ContentGeneratorTest, ResetStartsTheContentAfreshButLeavesTheRandomSource) {
    VelloxCommonInfo info;
    info.SetNewlineType(NewlineStyle::kCrLf);
    info.SeedRandom(0);
    uint8_t buffer[300];
    info.FillCountingBytes(buffer, FileBlock::Rest(300));
    info.FillSequentialText(buffer, FileBlock::Rest(2), 0);  // tab, then the CR of the newline: an LF is owed
    info.ResetGenerators();
    info.FillSequentialText(buffer, FileBlock::Rest(1), 0);
    EXPECT_EQ(buffer[0], 9) << "the first entry of the pool, not the owed LF";
    info.FillCountingBytes(buffer, FileBlock::Rest(1));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(info.NextRandom(), 346);
}

TEST(ContentGeneratorTest, CountingBytesWrapFrom255To0AcrossCalls) {
    VelloxCommonInfo info;
    uint8_t buffer[200];
    info.FillCountingBytes(buffer, FileBlock::Rest(200));
    info.FillCountingBytes(buffer, FileBlock::Rest(100));
    EXPECT_EQ(buffer[55], 255);
    EXPECT_EQ(buffer[56], 0);
    info.FillCountingBytes(buffer, FileBlock::Rest(1));
    EXPECT_EQ(buffer[0], 300 % 256);
}

}  // namespace
}  // namespace padmill
