#include <gtest/gtest.h>

#include "content/RandomSource.h"

namespace padmill {
namespace {

TEST(RandomSourceTest, FromStateOneGivesTheCheckValues) {
    RandomSource fromOne;
    // s = 1 is reached by seeding with 0: 0 * 22695477 + 1 = 1, and that first value is discarded.
    fromOne.Seed(0);
    const int32_t expected[] = {346, 130, 10982, 1090, 11656, 7117};
    for (int32_t value : expected) {
        EXPECT_EQ(fromOne.Next(), value);
    }
}

}  // namespace
}  // namespace padmill
