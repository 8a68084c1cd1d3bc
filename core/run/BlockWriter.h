#pragma once

#include <cstdint>
#include <system_error>

#include "platform/WritableFile.h"

namespace padmill {

// Writes the blocks of one output file, around the page cache for as long as it can. A block
// whose size is not a multiple of kDirectAlignment (the end of a file, a KByte of 1000), a file
// system that refuses, or a write that fails around the cache turns it off for the rest of the
// file, and that block goes on through the cache: the bytes on disk are the same either way, and
// only a write that fails through the cache fails. Used by one thread.
class BlockWriter {
public:
    // direct: try writing around the cache. Blocks must then come from buffers aligned for it.
    BlockWriter(WritableFile& file, bool direct);
    // true when every byte was accepted; otherwise error holds the file's reason.
    bool Write(const uint8_t* data, uint32_t size, std::error_code& error);
    // The bytes the file accepted so far, a short write's included.
    uint64_t Written() const { return written; }

private:
    void EndDirect();

    WritableFile& file;
    bool direct;
    uint64_t written = 0;
};

}  // namespace padmill
