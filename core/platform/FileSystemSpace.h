#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace padmill {

// What a directory's file system tells of its room, for the storage check.
struct FileSystemSpace {
    uint64_t blockSize = 0;               // files take whole blocks (clusters) of this size
    uint64_t availableBytes = 0;          // what the user may still fill
    std::optional<uint64_t> largestFile;  // the largest file it holds, when it is limited (FAT)
};

// The room of the directory's file system; when it cannot be asked, an empty FileSystemSpace with
// the system's reason in error (cleared when it could).
FileSystemSpace AskFileSystem(const std::string& directory, std::error_code& error);

// What a POSIX system's AskFileSystem asks of the system's own file (…Linux.cpp): the largest file
// the directory's file system holds, when it is limited; nullopt also when the system will not say.
std::optional<uint64_t> LargestFileOn(const std::string& directory);

}  // namespace padmill
