#pragma once

#include <cstdint>

namespace padmill {

// The processors the process may run on (at least 1).
uint32_t UsableProcessors();

}  // namespace padmill
