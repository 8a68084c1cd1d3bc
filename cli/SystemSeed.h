#pragma once

#include <cstdint>
#include <system_error>

namespace padmill {

// A seed drawn from the operating system's random source (getrandom on Linux, BCryptGenRandom on
// Windows), so that runs started within the same second differ; when the source cannot be read, 0
// with the system's reason in error (cleared when it could). Any thread.
uint32_t SystemSeed(std::error_code& error);

}  // namespace padmill
