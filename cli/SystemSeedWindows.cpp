#include <windows.h>
// bcrypt.h needs windows.h first.
#include <bcrypt.h>
#include <winternl.h>

#include "SystemSeed.h"
#include "platform/WindowsText.h"

namespace padmill {

uint32_t SystemSeed(std::error_code& error) {
    error.clear();
    uint32_t seed = 0;
    const NTSTATUS status = ::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&seed), sizeof seed,
                                              BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (!BCRYPT_SUCCESS(status)) {
        // The status in the Win32 code that words it (ntdll).
        error = WindowsError(::RtlNtStatusToDosError(status));
        return 0;
    }
    return seed;
}

}  // namespace padmill
