#include <sys/random.h>

#include <cerrno>

#include "SystemSeed.h"

namespace padmill {

std::optional<uint32_t> SystemSeed() {
    uint32_t seed = 0;
    ssize_t got = 0;
    // A signal may come while the kernel's source is still being set up at boot.
    do {
        got = ::getrandom(&seed, sizeof seed, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof seed)) {
        return std::nullopt;
    }
    return seed;
}

}  // namespace padmill
