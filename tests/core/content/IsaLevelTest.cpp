/*
 * Checks the capping rule on a fixed table that gives the same results on any machine, then checks
 * that the active level is that rule applied to the real environment and processor.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/IsaLevel.h"

// How PADMILL_ISA's value and the processor's level give the level the generators use.

namespace padmill {
namespace {

struct CapCase {
    const char* name;
    // Passed in place of the detected level, so Avx512 rows run on processors without it.
    IsaLevel best;
    IsaLevel expected;
};

TEST(IsaLevelTest, NameIsCappedAtTheProcessorsLevel) {
    // A known name can only lower the level: "avx512" with best Avx2 gives Avx2. Names match by
    // exact case, so "AVX2" counts as unknown and, like "sse4", leaves best unchanged.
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
    // getenv returns null for an unset variable, so that case is replaced before the call.
    EXPECT_EQ(ActiveIsaLevel(), CappedIsaLevel(name != nullptr ? name : "", ProcessorIsaLevel()));
    EXPECT_LE(ActiveIsaLevel(), ProcessorIsaLevel());
}

}  // namespace
}  // namespace padmill
