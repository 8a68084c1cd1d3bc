#pragma once

#include <string_view>

namespace padmill {

// The instruction sets the generators have code for, from the plainest up. Every level gives the
// same bytes; a level only changes how fast they are made.
enum class IsaLevel { kBaseline, kAvx2, kAvx512 };

// The best level this processor runs: Avx2 needs x86-64-v3, Avx512 x86-64-v4. Baseline on every
// other processor and in builds without the x86-64 code.
IsaLevel ProcessorIsaLevel();

// The level a name asks for ("baseline", "avx2", "avx512"), but no higher than best; best when the
// name is empty or unknown.
IsaLevel CappedIsaLevel(std::string_view name, IsaLevel best);

// The level the generators use, chosen once per process: the environment variable PADMILL_ISA
// capped at the processor's level (unset: the processor's level). Safe from any thread.
IsaLevel ActiveIsaLevel();

// "baseline", "avx2" or "avx512".
std::string_view IsaLevelName(IsaLevel level);

}  // namespace padmill
