#include <fcntl.h>

#include <cerrno>

#include "platform/DiskFileSystem.h"

namespace padmill {

// Files are opened without O_DIRECT and switched here: a file system that refuses it refuses the
// switch (EINVAL) instead of an open that has already created the file.
bool SetDescriptorDirect(int fd, bool on, std::error_code& error) {
    error.clear();
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    return true;
}

}  // namespace padmill
