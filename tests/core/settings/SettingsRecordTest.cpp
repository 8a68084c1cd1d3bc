/*
 * Checks the state of a new VelloxCommonInfo, what SetDefaults restores and leaves alone, the
 * character table, the clock seed and the rebuilding of the pool. The Pool helper reads the pool
 * back by generating text from it, and DefaultCodes spells out the content expected by default.
 * Table and pool are separate: entries switched through EnableOnly reach the pool only after
 * RebuildCharPool.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <vector>

#include "settings/Velloxinfo.h"

namespace padmill {
namespace {

// The pool as sequential text of the default LF style writes it from the start: each entry's code
// once, in pool order.
std::vector<uint8_t> Pool(VelloxCommonInfo& info) {
    std::vector<uint8_t> bytes(static_cast<size_t>(info.GetCharCount()));
    // An empty pool has no text to generate and comes back as an empty vector.
    if (!bytes.empty()) {
        info.FillSequentialText(bytes.data(), FileBlock::Rest(static_cast<uint32_t>(bytes.size())), false);
        // Reading the text moved the running state, so it is reset before the test uses the record
        // further.
        info.ResetGenerators();
    }
    return bytes;
}

// Three codes plus the 94 from 33 to 126 make the 97 expected entries. From index 3 on, the code
// is the index plus 30: index 35 holds 65.
std::vector<uint8_t> DefaultCodes() {
    std::vector<uint8_t> codes = {9, 10, 32};
    for (uint8_t code = 33; code <= 126; ++code) {
        codes.push_back(code);
    }
    return codes;
}

// Takes table indexes from 0 to 96, not character codes, and leaves the rebuild to the caller.
void EnableOnly(VelloxCommonInfo& info, const std::vector<int>& indexes) {
    for (CharTableEntry& entry : info.GetCharTable()) {
        entry.enabled = 0;
    }
    for (int index : indexes) {
        info.GetCharTable()[index].enabled = 1;
    }
}

TEST(SettingsRecordTest, StartsWithEveryOptionAtItsDefault) {
    VelloxCommonInfo info;
    EXPECT_EQ(info.GetCharCount(), 97);
    EXPECT_EQ(Pool(info), DefaultCodes());
    EXPECT_EQ(info.GetNewlineType(), NewlineStyle::kLf);
    EXPECT_EQ(info.GetKiloSize(), KiloSize::kBytes1024);
    EXPECT_FALSE(info.GetRandomWrite());
    EXPECT_EQ(info.GetByteFormatCode(), 0);
    EXPECT_EQ(info.GetProgressMode(), 0);
    uint8_t counting[2];
    info.FillCountingBytes(counting, FileBlock::Rest(2));
    EXPECT_EQ(counting[0], 0);
    const BlockPlan plan = info.GetBlockPlan();
    EXPECT_EQ(plan.megaBlockCount, 0u);
    EXPECT_EQ(plan.kiloBlockCount, 0u);
    EXPECT_EQ(plan.restByteCount, 0u);
    EXPECT_TRUE(info.GetOutputDirectory().empty());
    EXPECT_TRUE(info.GetOutputFileNames().empty());
}

TEST(SettingsRecordTest, SetDefaultsLeavesTheNamesThePlanAndTheByteCode) {
    VelloxCommonInfo info;
    info.SetOutputPath("/work/test.txt", 2);
    // Planned while a kilo is still 1024 bytes: 5000 bytes hold 4 full kilos with 904 left over.
    // Kilos of 1000 bytes would give 5, so the later check for 4 relies on this coming before
    // SetKiloSize.
    info.PlanSize(5000, SizeUnit::kByte);
    info.SetByteFormatCode(0xAB);
    info.SetNewlineType(NewlineStyle::kCrLf);
    info.SetKiloSize(KiloSize::kBytes1000);
    info.SetRandomWrite(true);
    info.SetProgressMode(2);
    info.GetCharTable()[5].enabled = 0;
    info.SetDefaults();
    EXPECT_EQ(info.GetOutputDirectory(), "/work/");
    EXPECT_EQ(info.GetOutputFileNames().size(), 2u);
    EXPECT_EQ(info.GetBlockPlan().kiloBlockCount, 4u);
    EXPECT_EQ(info.GetByteFormatCode(), 0xAB);
    EXPECT_EQ(info.GetNewlineType(), NewlineStyle::kLf);
    EXPECT_EQ(info.GetKiloSize(), KiloSize::kBytes1024);
    EXPECT_FALSE(info.GetRandomWrite());
    EXPECT_EQ(info.GetProgressMode(), 0);
    // Entry 5 was switched off above; 96 here would mean the pool had been built with it still
    // off.
    EXPECT_EQ(info.GetCharCount(), 97);
}

TEST(SettingsRecordTest, CharacterTableHoldsTheCodesInAscendingOrderAllEnabled) {
    const VelloxCommonInfo info;
    const std::vector<uint8_t> codes = DefaultCodes();
    for (int i = 0; i < kCharTableSize; ++i) {
        EXPECT_EQ(info.GetCharTable()[i].code, codes[i]) << "index " << i;
        EXPECT_EQ(info.GetCharTable()[i].enabled, 1) << "index " << i;
    }
}

// The clock is read once, in whole seconds, and the first value drawn from that seed is discarded.
TEST(SettingsRecordTest, SeedsTheRandomSourceFromTheClockInWholeSeconds) {
    // The clock may tick over while the record is being built, so two readings bracket the seed
    // and a draw matching either one passes.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    VelloxCommonInfo info;
    const auto after = static_cast<uint32_t>(std::time(nullptr));
    const int32_t drawn = info.NextRandom();
    auto secondValueFrom = [](uint32_t seed) {
        RandomSource source;
        source.Seed(seed);
        return source.Next();
    };
    EXPECT_TRUE(drawn == secondValueFrom(before) || drawn == secondValueFrom(after));
}

struct PoolCase {
    const char* name;
    std::vector<int> enabledIndexes;
    std::vector<uint8_t> pool;
};

void PrintTo(const PoolCase& c, std::ostream* out) {
    *out << c.name;
}

class RebuildCharPoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(RebuildCharPoolTest, PacksTheEnabledCodesInTableOrder) {
    VelloxCommonInfo info;
    EnableOnly(info, GetParam().enabledIndexes);
    info.RebuildCharPool();
    EXPECT_EQ(Pool(info), GetParam().pool);
}

// The unsorted index lists show that the order comes from the table: {35, 18} selects codes 65 and
// 48, which must come out as 48, 65.
INSTANTIATE_TEST_SUITE_P(Tables, RebuildCharPoolTest,
                         ::testing::Values(PoolCase{"NewlineOnly", {1}, {10}},
                                           PoolCase{"DigitZeroAndCapitalA", {35, 18}, {48, 65}},
                                           PoolCase{"Nothing", {}, {}},
                                           PoolCase{"TabSpaceTilde", {96, 2, 0}, {9, 32, 126}}),
                         [](const auto& info) { return info.param.name; });

// Only one entry stays enabled, yet the count and the generated text still show all 97 codes.
TEST(SettingsRecordTest, ChangingTheTableLeavesThePoolUntilTheNextRebuild) {
    VelloxCommonInfo info;
    EnableOnly(info, {35});
    EXPECT_EQ(info.GetCharCount(), 97);
    EXPECT_EQ(Pool(info), DefaultCodes());
}

}  // namespace
}  // namespace padmill
