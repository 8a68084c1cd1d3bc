#include <sys/random.h>

#include <cerrno>

#include "SystemSeed.h"

namespace padmill {

uint32_t SystemSeed(std::error_code& error) {
    error.clear();
    uint32_t seed = 0;
    ssize_t got = 0;
    // A signal may come while the kernel's source is still being set up at boot.
    do {
        got = ::getrandom(&seed, sizeof seed, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof seed)) {
        // A short read leaves no errno: the source gave too little.
        error = got < 0 ? std::error_code(errno, std::generic_category())
                        : std::make_error_code(std::errc::io_error);
        return 0;
    }
    return seed;
}

}  // namespace padmill
