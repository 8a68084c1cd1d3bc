#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace padmill {

// What a directory's file system tells of its room, for the storage check.
struct FileSystemSpace {
    uint64_t blockSize = 0;               // files take whole blocks (clusters) of this size
    uint64_t availableBytes = 0;          // what the user may still fill
    std::optional<uint64_t> largestFile;  // the largest file it holds, when it is limited (FAT)
};

// nullopt when the file system cannot be asked.
std::optional<FileSystemSpace> AskFileSystem(const std::string& directory);

}  // namespace padmill
