#include "run/BlockWriter.h"

namespace padmill {

namespace {

// A refusal leaves the file writing through the cache: nobody is told, the bytes are the same.
bool SwitchDirect(WritableFile& file, bool on) {
    std::error_code refusal;
    return file.SetDirect(on, refusal);
}

}  // namespace

BlockWriter::BlockWriter(WritableFile& file, bool direct)
    : file(file), direct(direct && SwitchDirect(file, true)) {}

void BlockWriter::EndDirect() {
    direct = false;
    // Should switching back fail, the next write fails around the cache and the run with it.
    (void)SwitchDirect(file, false);
}

bool BlockWriter::Write(const uint8_t* data, uint32_t size, std::error_code& error) {
    if (direct && size % kDirectAlignment != 0) {
        EndDirect();
    }
    size_t done = file.Write(data, size, error);
    if (done < size && direct) {
        // Refused (EINVAL) or failed around the cache: the cache takes the rest, so that a full
        // disk keeps exactly the bytes it keeps for a buffered run.
        EndDirect();
        done += file.Write(data + done, size - done, error);
    }
    written += done;
    return done == size;
}

}  // namespace padmill
