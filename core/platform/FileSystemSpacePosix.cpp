/*
 * Asks statvfs for the block size and free room of a directory's file system and adds the file
 * size limit that LargestFileOn finds.
 */
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/FileSystemSpace.h"

namespace padmill {

// statvfs: the blocks available to the user.
FileSystemSpace AskFileSystem(const std::string& directory, std::error_code& error) {
    error.clear();
    struct statvfs fileSystem {};
    if (::statvfs(directory.c_str(), &fileSystem) != 0) {
        error = std::error_code(errno, std::generic_category());
        return {};
    }
    FileSystemSpace space;
    space.blockSize = fileSystem.f_frsize;
    // f_bavail counts units of f_frsize: 1000 of 4096 bytes make 4096000.
    space.availableBytes = uint64_t{fileSystem.f_bavail} * fileSystem.f_frsize;
    space.largestFile = LargestFileOn(directory);
    return space;
}

}  // namespace padmill
