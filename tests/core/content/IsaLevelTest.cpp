#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "content/IsaLevel.h"
#include "content/RandomLanesKernels.h"

// How PADMILL_ISA's value and the processor's level give the level the generators use, and that the
// generators use the code of that level.

namespace padmill {
namespace {

struct CapCase {
    const char* name;
    IsaLevel best;
    IsaLevel expected;
};

TEST(IsaLevelTest, NameIsCappedAtTheProcessorsLevel) {
    const CapCase cases[] = {
        {"baseline", IsaLevel::Avx512, IsaLevel::Baseline},
        {"avx2", IsaLevel::Avx512, IsaLevel::Avx2},
        {"avx512", IsaLevel::Avx512, IsaLevel::Avx512},
        {"avx512", IsaLevel::Avx2, IsaLevel::Avx2},
        {"avx512", IsaLevel::Baseline, IsaLevel::Baseline},
        {"avx2", IsaLevel::Baseline, IsaLevel::Baseline},
        {"baseline", IsaLevel::Baseline, IsaLevel::Baseline},
        {"", IsaLevel::Avx2, IsaLevel::Avx2},
        {"AVX2", IsaLevel::Avx512, IsaLevel::Avx512},
        {"sse4", IsaLevel::Avx2, IsaLevel::Avx2},
    };
    for (const CapCase& c : cases) {
        EXPECT_EQ(CappedIsaLevel(c.name, c.best), c.expected)
            << "'" << c.name << "' on " << IsaLevelName(c.best);
    }
}

TEST(IsaLevelTest, ActiveLevelFollowsTheEnvironment) {
    const char* name = std::getenv("PADMILL_ISA");
    EXPECT_EQ(ActiveIsaLevel(), CappedIsaLevel(name != nullptr ? name : "", ProcessorIsaLevel()));
    EXPECT_LE(ActiveIsaLevel(), ProcessorIsaLevel());
}

// The baseline has a set for each processor family (portable, SSE2, NEON); every higher level has
// one of its own name.
TEST(IsaLevelTest, ActiveKernelsAreTheActiveLevels) {
    const std::string_view kernels = lanes::ActiveLaneKernels().name;
    if (ActiveIsaLevel() == IsaLevel::Baseline) {
        EXPECT_TRUE(kernels == "portable" || kernels == "sse2" || kernels == "neon") << kernels;
    } else {
        EXPECT_EQ(kernels, IsaLevelName(ActiveIsaLevel()));
    }
}

}  // namespace
}  // namespace padmill
