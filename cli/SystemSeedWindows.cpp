#include <windows.h>
// bcrypt.h needs windows.h first.
#include <bcrypt.h>

#include "SystemSeed.h"

namespace padmill {

std::optional<uint32_t> SystemSeed() {
    uint32_t seed = 0;
    if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof seed,
                                          BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        return std::nullopt;
    }
    return seed;
}

}  // namespace padmill
