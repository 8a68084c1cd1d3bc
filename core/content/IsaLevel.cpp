/*
 * Finds the highest instruction set level the processor supports and lets an environment variable
 * lower it, never raise it.
 */
#include "content/IsaLevel.h"

#include <array>
#include <cstdlib>

namespace padmill {

namespace {
constexpr std::array<IsaLevel, 3> kLevels = {IsaLevel::kBaseline, IsaLevel::kAvx2, IsaLevel::kAvx512};
}  // namespace

IsaLevel ProcessorIsaLevel() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    // The higher level is asked first, because a processor with v4 also supports v3.
    if (__builtin_cpu_supports("x86-64-v4")) {
        return IsaLevel::kAvx512;
    }
    if (__builtin_cpu_supports("x86-64-v3")) {
        return IsaLevel::kAvx2;
    }
#endif
    return IsaLevel::kBaseline;
}

IsaLevel CappedIsaLevel(std::string_view name, IsaLevel best) {
    for (const IsaLevel level : kLevels) {
        if (name == IsaLevelName(level)) {
            // Relies on the enumerators standing in ascending order: "avx512" with best kAvx2
            // gives kAvx2.
            return level < best ? level : best;
        }
    }
    return best;
}

IsaLevel ActiveIsaLevel() {
    // A function-local static is initialised once even under concurrent first calls, so later
    // changes to the variable have no effect.
    static const IsaLevel active = [] {
        const char* name = std::getenv("PADMILL_ISA");
        return CappedIsaLevel(name != nullptr ? name : "", ProcessorIsaLevel());
    }();
    return active;
}

std::string_view IsaLevelName(IsaLevel level) {
    switch (level) {
        case IsaLevel::kBaseline:
            return "baseline";
        case IsaLevel::kAvx2:
            return "avx2";
        case IsaLevel::kAvx512:
            return "avx512";
    }
    return "baseline";
}

}  // namespace padmill
