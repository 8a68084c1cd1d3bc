#include "run/BlockWriter.h"

namespace padmill {

BlockWriter::BlockWriter(WritableFile& file, bool direct)
    : file(file), direct(direct && file.SetDirect(true)) {}

void BlockWriter::EndDirect() {
    direct = false;
    // Should switching back fail, the next write fails around the cache and the run with it.
    (void)file.SetDirect(false);
}

bool BlockWriter::Write(const uint8_t* data, uint32_t size) {
    if (direct && size % kDirectAlignment != 0) {
        EndDirect();
    }
    size_t done = file.Write(data, size);
    if (done < size && direct) {
        // Refused (EINVAL) or failed around the cache: the cache takes the rest, so that a full
        // disk keeps exactly the bytes it keeps for a buffered run.
        EndDirect();
        done += file.Write(data + done, size - done);
    }
    written += done;
    return done == size;
}

}  // namespace padmill
