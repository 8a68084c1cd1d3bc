#pragma once

#include <cstdint>
#include <optional>

namespace padmill {

// A seed drawn from the operating system's random source (getrandom on Linux, BCryptGenRandom on
// Windows), so that runs started within the same second differ; nullopt when the source cannot be
// read. Any thread.
std::optional<uint32_t> SystemSeed();

}  // namespace padmill
