/*
 * Picks the instruction set level for the process: the processor's best, which an environment
 * variable can lower but not raise.
 */
#include "content/IsaLevel.h"

#include <array>
#include <cstdlib>

namespace padmill {

namespace {
constexpr std::array<IsaLevel, 3> kLevels = {IsaLevel::Baseline, IsaLevel::Avx2, IsaLevel::Avx512};
}  // namespace

IsaLevel ProcessorIsaLevel() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    // The higher level is asked first, because a processor that has it also passes the v3 test.
    if (__builtin_cpu_supports("x86-64-v4")) {
        return IsaLevel::Avx512;
    }
    if (__builtin_cpu_supports("x86-64-v3")) {
        return IsaLevel::Avx2;
    }
#endif
    return IsaLevel::Baseline;
}

IsaLevel CappedIsaLevel(std::string_view name, IsaLevel best) {
    for (const IsaLevel level : kLevels) {
        if (name == IsaLevelName(level)) {
            // Relies on the enum being declared from plainest up: avx512 asked for where best is
            // Avx2 gives Avx2.
            return level < best ? level : best;
        }
    }
    return best;
}

IsaLevel ActiveIsaLevel() {
    // Initialised on the first call only, so later changes to the variable have no effect.
    static const IsaLevel active = [] {
        const char* name = std::getenv("PADMILL_ISA");
        return CappedIsaLevel(name != nullptr ? name : "", ProcessorIsaLevel());
    }();
    return active;
}

std::string_view IsaLevelName(IsaLevel level) {
    switch (level) {
        case IsaLevel::Baseline:
            return "baseline";
        case IsaLevel::Avx2:
            return "avx2";
        case IsaLevel::Avx512:
            return "avx512";
    }
    return "baseline";
}

}  // namespace padmill
