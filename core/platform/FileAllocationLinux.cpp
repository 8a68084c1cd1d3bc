#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/DiskFileSystem.h"

namespace padmill {

// Mode 0 moves the end of the file with the blocks. A file system without fallocate (EOPNOTSUPP),
// a full disk or quota (ENOSPC, EDQUOT) or a size limit (EFBIG) may leave some blocks allocated:
// they go again, so that writing finds the room a written run would have found.
bool AllocateZerosAt(int fd, uint64_t size, std::error_code& error) {
    error.clear();
    int result;
    do {
        result = ::fallocate(fd, 0, 0, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return true;
    }
    error = std::error_code(errno, std::generic_category());
    while (::ftruncate(fd, 0) != 0 && errno == EINTR) {
    }
    return false;
}

}  // namespace padmill
