/*
 * Checks how a size and its unit are split into counts of mega blocks, kilo blocks and single
 * bytes. The table cases go through a VelloxCommonInfo record: the kilo size is set, the size is
 * planned, and the plan is read back and compared count by count. The last test calls PlanBlocks
 * directly, since its optional result tells a missing plan apart from an empty one.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "settings/Velloxinfo.h"

namespace padmill {
namespace {

struct PlanCase {
    SizeUnit unit;
    uint32_t size;
    // Bytes in a kilo block and also kilo blocks in a mega block, so 1000 makes a mega block of
    // 1000000 bytes and 1024 one of 1048576.
    int16_t kiloSize;
    BlockPlan plan;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlanCase; a failing case then prints its inputs instead of raw bytes.
void PrintTo(const PlanCase& c, std::ostream* out) {
    *out << "unit " << ItemOf(c.unit) << ", size " << c.size << ", kilo " << c.kiloSize;
}

class SizePlanTest : public ::testing::TestWithParam<PlanCase> {};

// Every limit is "at most": a size that exactly fills a block of the next larger kind stays in the
// smaller blocks, which decides the progress steps and where text content ends.
TEST_P(SizePlanTest, SplitsTheSizeIntoMegaKiloAndRestCounts) {
    const PlanCase& c = GetParam();
    VelloxCommonInfo info;
    // Set before PlanSize so that the split uses the case's kilo size and not the record's default
    // of 1024.
    info.SetKiloSize(static_cast<KiloSize>(c.kiloSize));
    info.PlanSize(c.size, c.unit);
    const BlockPlan plan = info.GetBlockPlan();
    EXPECT_EQ(plan.megaBlockCount, c.plan.megaBlockCount);
    EXPECT_EQ(plan.kiloBlockCount, c.plan.kiloBlockCount);
    EXPECT_EQ(plan.restByteCount, c.plan.restByteCount);
}

constexpr SizeUnit kByte = SizeUnit::kByte;
constexpr SizeUnit kKByte = SizeUnit::kKByte;
constexpr SizeUnit kMByte = SizeUnit::kMByte;
constexpr SizeUnit kGByte = SizeUnit::kGByte;

INSTANTIATE_TEST_SUITE_P(
    WorkedTable, SizePlanTest,
    ::testing::Values(
        PlanCase{kByte, 1, 1024, {0, 0, 1}}, PlanCase{kByte, 1, 1000, {0, 0, 1}},
        PlanCase{kByte, 1000, 1024, {0, 0, 1000}}, PlanCase{kByte, 1000, 1000, {0, 0, 1000}},
        PlanCase{kByte, 1024, 1024, {0, 0, 1024}}, PlanCase{kByte, 1024, 1000, {0, 1, 24}},
        PlanCase{kByte, 1025, 1024, {0, 1, 1}}, PlanCase{kByte, 1025, 1000, {0, 1, 25}},
        PlanCase{kByte, 5000, 1024, {0, 4, 904}}, PlanCase{kByte, 5000, 1000, {0, 5, 0}},
        PlanCase{kByte, 1000000, 1024, {0, 976, 576}}, PlanCase{kByte, 1000000, 1000, {0, 1000, 0}},
        PlanCase{kByte, 1048576, 1024, {0, 1024, 0}}, PlanCase{kByte, 1048576, 1000, {1, 48, 576}},
        PlanCase{kByte, 1049600, 1024, {1, 1, 0}}, PlanCase{kByte, 1049600, 1000, {1, 49, 600}},
        PlanCase{kByte, 1073741824, 1024, {1024, 0, 0}}, PlanCase{kByte, 1073741824, 1000, {1073, 741, 824}},
        PlanCase{kKByte, 1, 1024, {0, 1, 0}}, PlanCase{kKByte, 1, 1000, {0, 1, 0}},
        PlanCase{kKByte, 1000, 1024, {0, 1000, 0}}, PlanCase{kKByte, 1000, 1000, {0, 1000, 0}},
        PlanCase{kKByte, 1024, 1024, {0, 1024, 0}}, PlanCase{kKByte, 1024, 1000, {1, 24, 0}},
        PlanCase{kKByte, 1025, 1024, {1, 1, 0}}, PlanCase{kKByte, 1025, 1000, {1, 25, 0}},
        PlanCase{kKByte, 3000, 1024, {2, 952, 0}}, PlanCase{kKByte, 3000, 1000, {3, 0, 0}},
        PlanCase{kKByte, 52428800, 1024, {51200, 0, 0}}, PlanCase{kKByte, 52428800, 1000, {52428, 800, 0}},
        PlanCase{kMByte, 1, 1024, {1, 0, 0}}, PlanCase{kMByte, 1, 1000, {1, 0, 0}},
        PlanCase{kMByte, 51200, 1024, {51200, 0, 0}}, PlanCase{kMByte, 51200, 1000, {51200, 0, 0}},
        PlanCase{kGByte, 1, 1024, {1024, 0, 0}}, PlanCase{kGByte, 1, 1000, {1000, 0, 0}},
        PlanCase{kGByte, 50, 1024, {51200, 0, 0}}, PlanCase{kGByte, 50, 1000, {50000, 0, 0}}));

// The kilo limit is tested on the count of whole kilo blocks, not on the bytes: 1000999 / 1000 is
// 1000, which is still at most 1000, so 999 bytes may follow it without a mega block. One byte
// more gives 1001 kilo blocks, which become 1 mega and 1 kilo.
INSTANTIATE_TEST_SUITE_P(Boundaries, SizePlanTest,
                         ::testing::Values(PlanCase{kByte, 1000999, 1000, {0, 1000, 999}},
                                           PlanCase{kByte, 1001000, 1000, {1, 1, 0}},
                                           PlanCase{kByte, 1049599, 1024, {0, 1024, 1023}},
                                           PlanCase{kKByte, 1001, 1000, {1, 1, 0}}));

// Zero is a valid size in each unit and gives an empty plan, not a missing one.
INSTANTIATE_TEST_SUITE_P(SizeZero, SizePlanTest,
                         ::testing::Values(PlanCase{kByte, 0, 1024, {0, 0, 0}},
                                           PlanCase{kKByte, 0, 1024, {0, 0, 0}},
                                           PlanCase{kMByte, 0, 1024, {0, 0, 0}},
                                           PlanCase{kGByte, 0, 1000, {0, 0, 0}}));

class UnknownUnitTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(UnknownUnitTest, LeavesThePreviousPlanInPlace) {
    VelloxCommonInfo info;
    // 5000 bytes at the default kilo size make 4 kilo blocks and 904 bytes. Had the second call
    // been taken as bytes, the rest would be 7 and the kilo count 0.
    info.PlanSize(5000, kByte);
    info.PlanSize(7, static_cast<SizeUnit>(GetParam()));
    const BlockPlan plan = info.GetBlockPlan();
    EXPECT_EQ(plan.megaBlockCount, 0u);
    EXPECT_EQ(plan.kiloBlockCount, 4u);
    EXPECT_EQ(plan.restByteCount, 904u);
}

INSTANTIATE_TEST_SUITE_P(Units, UnknownUnitTest, ::testing::Values(-1, 4, 1000));

// GBytes whose mega blocks a count cannot hold make no plan rather than a wrapped one.
TEST(BlockPlanTest, NoPlanForMoreMegaBlocksThanACountHolds) {
    // 4194303 * 1024 is 4294966272, the last multiple of 1024 that fits in 32 bits; one GByte more
    // is exactly 2^32 and would wrap to 0. With 1000 the last fit is 4294967000, as 4294968000
    // exceeds 4294967295.
    EXPECT_EQ(PlanBlocks(4194303, kGByte, KiloSize::kBytes1024), (BlockPlan{4294966272u, 0, 0}));
    EXPECT_EQ(PlanBlocks(4194304, kGByte, KiloSize::kBytes1024), std::nullopt);
    EXPECT_EQ(PlanBlocks(4294967, kGByte, KiloSize::kBytes1000), (BlockPlan{4294967000u, 0, 0}));
    EXPECT_EQ(PlanBlocks(4294968, kGByte, KiloSize::kBytes1000), std::nullopt);
}

}  // namespace
}  // namespace padmill
