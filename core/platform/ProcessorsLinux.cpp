#include <sched.h>

#include <algorithm>
#include <thread>

#include "platform/Processors.h"

namespace padmill {

// The affinity mask, which taskset, cgroups' cpusets and container limits narrow; the machine's
// count where it cannot be read (more processors than a cpu_set_t holds).
uint32_t UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<uint32_t>(CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace padmill
