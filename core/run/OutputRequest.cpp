#include "run/OutputRequest.h"

namespace padmill {

bool AroundPageCache(IoMode io, uint64_t runBytes) {
    switch (io) {
        case IoMode::kBuffered:
            return false;
        case IoMode::kDirect:
            return true;
        case IoMode::kAuto:
            break;
    }
    return runBytes > kLargestBufferedRun;
}

}  // namespace padmill
