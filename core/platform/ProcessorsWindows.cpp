#include <windows.h>

#include <algorithm>
#include <bit>
#include <thread>

#include "platform/Processors.h"

namespace padmill {

// The process's affinity mask; the machine's count where it cannot be read.
uint32_t UsableProcessors() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        return static_cast<uint32_t>(std::popcount(static_cast<unsigned long long>(process)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace padmill
