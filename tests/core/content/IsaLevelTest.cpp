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
    // Passed in place of the detected level, so Avx512 rows run on processors without it.
    IsaLevel best;
    IsaLevel expected;
};

TEST(IsaLevelTest, NameIsCappedAtTheProcessorsLevel) {
    const CapCase cases[] = {
        {"baseline", IsaLevel::kAvx512, IsaLevel::kBaseline},
        {"avx2", IsaLevel::kAvx512, IsaLevel::kAvx2},
        {"avx512", IsaLevel::kAvx512, IsaLevel::kAvx512},
        {"avx512", IsaLevel::kAvx2, IsaLevel::kAvx2},
        {"avx512", IsaLevel::kBaseline, IsaLevel::kBaseline},
        {"avx2", IsaLevel::kBaseline, IsaLevel::kBaseline},
        {"baseline", IsaLevel::kBaseline, IsaLevel::kBaseline},
        {"", IsaLevel::kAvx2, IsaLevel::kAvx2},
        {"AVX2", IsaLevel::kAvx512, IsaLevel::kAvx512},
        {"sse4", IsaLevel::kAvx2, IsaLevel::kAvx2},
    };
    for (const CapCase& c : cases) {
        EXPECT_EQ(CappedIsaLevel(c.name, c.best), c.expected)
            << "'" << c.name << "' on " << IsaLevelName(c.best);
    }
}

TEST(IsaLevelTest, ActiveLevelFollowsTheEnvironment) {
    const char* name = std::getenv("PADMILL_ISA");
    // getenv returns null for an unset variable, so that case is replaced before the call.
    EXPECT_EQ(ActiveIsaLevel(), CappedIsaLevel(name != nullptr ? name : "", ProcessorIsaLevel()));
    EXPECT_LE(ActiveIsaLevel(), ProcessorIsaLevel());
}

// The baseline has a set for each processor family (portable, SSE2, NEON); every higher level has
// one of its own name.
TEST(IsaLevelTest, ActiveKernelsAreTheActiveLevels) {
    const std::string_view kernels = lanes::ActiveLaneKernels().name;
    if (ActiveIsaLevel() == IsaLevel::kBaseline) {
        EXPECT_TRUE(kernels == "portable" || kernels == "sse2" || kernels == "neon") << kernels;
    } else {
        EXPECT_EQ(kernels, IsaLevelName(ActiveIsaLevel()));
    }
}

}  // namespace
}  // namespace padmill
