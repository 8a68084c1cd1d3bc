/*
 * Settles whether a run bypasses the page cache; under Auto, exactly kLargestBufferedRun bytes
 * still go through it.
 */
#include "run/OutputRequest.h"

namespace padmill {

bool AroundPageCache(IoMode io, uint64_t runBytes) {
    switch (io) {
        case IoMode::Buffered:
            return false;
        case IoMode::Direct:
            return true;
        case IoMode::Auto:
            break;
    }
    return runBytes > kLargestBufferedRun;
}

}  // namespace padmill
