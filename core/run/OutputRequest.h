#pragma once

#include <cstdint>
#include <string>

#include "settings/BlockPlan.h"
#include "settings/Choices.h"

namespace padmill {

// How the worker puts a run's files on the disk. Auto writes a run of more than
// kLargestBufferedRun bytes in all around the page cache and a smaller one through it; Direct
// writes around the cache whatever the size. Where the file system refuses, or the blocks are not
// a multiple of kDirectAlignment (a KByte of 1000), the files go through the cache all the same.
enum class IoMode { kAuto, kBuffered, kDirect };

// The most bytes a run writes through the page cache under IoMode::kAuto: a run this size still
// finishes at the cache's speed; a bigger one would only push out what the machine keeps there
// and wait for the disk all the same.
inline constexpr uint64_t kLargestBufferedRun = uint64_t{1} << 30;

// Whether a run of runBytes in all goes around the page cache under io.
bool AroundPageCache(IoMode io, uint64_t runBytes);

struct WriteOptions {
    IoMode io = IoMode::kAuto;
    bool sync = false;  // each file reaches the disk (fsync) before it counts as created
    // The threads that draw random content (the bytes are the same for any number); 0 leaves the
    // choice to DrawThreads.
    uint32_t drawThreads = 0;
    // A file of zeros is made a hole (WritableFile::LeaveHole), whatever io says: it takes no room.
    bool sparse = false;

    bool operator==(const WriteOptions&) const = default;
};

// The values of one run as they stood when the Start command accepted them. The path and the file
// count reach the worker through the settings record (SetOutputPath); the rest travel here. The
// worker reads sizeText again itself; the front ends take the size from plan, fileBytes and
// runBytes.
struct OutputRequest {
    int32_t fileCount = 1;
    std::string sizeText;
    SizeUnit sizeUnit = SizeUnit::kByte;
    ContentMode mode = ContentMode::kText;
    WriteOptions write;  // not a window input: the desktop program keeps the defaults
    // Worked out by the Start check from its own reading of sizeText, the record's kilo size and the
    // files named in the record.
    BlockPlan plan{0, 0, 0};  // one file's blocks
    uint64_t fileBytes = 0;   // one file
    uint64_t runBytes = 0;    // every file of the run
};

}  // namespace padmill
