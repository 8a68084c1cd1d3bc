/*
 * Checks bulk drawing against a loop of single lcg steps, both in the bytes drawn and in the state
 * left behind. Each parameter row picks low bytes, the portable pool code or the wide pool code,
 * and one test body runs it over every pairing of start state and count. Skip must reach the same
 * final state without drawing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RandomLanes.h"

// Every way of drawing many values at once against single steps of the generator, from states
// where the lanes wrap around, over counts that end inside a lane group and across several.

namespace padmill {
namespace {

struct DrawCase {
    const char* name;
    uint32_t poolCount;  // 0: the low bytes of each value
    bool wide;
};

void PrintTo(const DrawCase& drawCase, std::ostream* out) {
    *out << drawCase.name;
}

class RandomLanesTest : public testing::TestWithParam<DrawCase> {};

TEST_P(RandomLanesTest, GivesWhatSingleDrawsGive) {
    const DrawCase drawCase = GetParam();
    // Has to come before the draws, so that DrawPoolBytesWide is not called where its code cannot
    // run.
    if (drawCase.wide && !lanes::WideCodeAvailable()) {
        GTEST_SKIP() << "this processor has no wide code path";
    }
    std::vector<uint8_t> poolBytes(drawCase.poolCount);
    for (uint32_t i = 0; i < drawCase.poolCount; ++i) {
        // Pool bytes are all different, since even the largest pool ends at 33 + 127 = 160, so a
        // wrong pool index shows as a wrong byte.
        poolBytes[i] = static_cast<uint8_t>(33 + i);
    }
    PoolBytes pool;
    if (drawCase.poolCount > 0) {
        SetPoolBytes(pool, poolBytes.data(), drawCase.poolCount);
    }
    for (const uint32_t start : {0u, 1u, 0xFFFFFFFFu, 0x12345678u}) {
        for (const uint32_t count : {0u, 1u, 15u, 63u, 64u, 65u, 127u, 128u, 1000u, 4097u}) {
            uint32_t state = start;
            std::vector<uint8_t> drawn(count);
            if (drawCase.poolCount == 0) {
                lanes::DrawLowBytes(state, drawn.data(), count);
            } else if (drawCase.wide) {
                lanes::DrawPoolBytesWide(state, drawn.data(), count, pool);
            } else {
                lanes::DrawPoolBytesPortable(state, drawn.data(), count, pool);
            }
            uint32_t single = start;
            for (uint32_t i = 0; i < count; ++i) {
                single = lcg::Step(single);
                const uint32_t value = lcg::ValueOf(single);
                // The state is stepped before its value is taken, so the start state itself gives
                // no byte. With a pool of 97, a value of 100 picks index 3, the byte 36.
                const uint8_t expected = drawCase.poolCount == 0 ? static_cast<uint8_t>(value)
                                                                 : poolBytes[value % drawCase.poolCount];
                ASSERT_EQ(drawn[i], expected) << "start " << start << ", count " << count << ", draw " << i;
            }
            // A following call goes on from this state, so it must have moved exactly count steps;
            // for count 0 it must still equal start.
            EXPECT_EQ(state, single) << "start " << start << ", count " << count;
            EXPECT_EQ(lanes::Skip(start, count), single) << "start " << start << ", count " << count;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RandomLanesTest,
    testing::Values(DrawCase{"LowBytes", 0, false}, DrawCase{"PortablePoolOf2", 2, false},
                    DrawCase{"PortablePoolOf97", 97, false}, DrawCase{"PortablePoolOf128", 128, false},
                    DrawCase{"WidePoolOf2", 2, true}, DrawCase{"WidePoolOf3", 3, true},
                    DrawCase{"WidePoolOf10", 10, true}, DrawCase{"WidePoolOf64", 64, true},
                    DrawCase{"WidePoolOf97", 97, true}, DrawCase{"WidePoolOf128", 128, true}),
    [](const testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace padmill
