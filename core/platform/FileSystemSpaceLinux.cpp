#include <sys/statfs.h>
#include <unistd.h>

#include "platform/FileSystemSpace.h"

namespace padmill {

namespace {

// FAT, as statfs names it.
constexpr long kFatFileSystem = 0x4d44;

}  // namespace

// pathconf _PC_FILESIZEBITS. glibc reports 32 bits for FAT, whose files reach 4 GiB - 1 byte, so the
// bits are read as an unsigned size; it also reports 32 for every type it does not know (tmpfs
// among them), so 32 counts only on FAT.
std::optional<uint64_t> LargestFileOn(const std::string& directory) {
    const long bits = ::pathconf(directory.c_str(), _PC_FILESIZEBITS);
    struct statfs fileSystem {};
    if (bits <= 0 || bits >= 64 || ::statfs(directory.c_str(), &fileSystem) != 0 ||
        (bits == 32 && static_cast<long>(fileSystem.f_type) != kFatFileSystem)) {
        return std::nullopt;
    }
    return (uint64_t{1} << bits) - 1;
}

}  // namespace padmill
