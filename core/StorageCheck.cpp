#include "StorageCheck.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace padmill {

namespace {

uint64_t RoundedUpToBlocks(uint64_t bytes, uint64_t blockSize) {
    return blockSize == 0 ? bytes : (bytes + blockSize - 1) / blockSize * blockSize;
}

// FAT, as statfs names it.
constexpr long kFatFileSystem = 0x4d44;

// The largest file the file system holds, when it is limited. glibc reports 32 bits for FAT,
// whose files reach 4 GiB - 1 byte, so the bits are read as an unsigned size; it also reports 32
// for every type it does not know (tmpfs among them), so 32 counts only on FAT.
std::optional<uint64_t> LargestFileOn(const std::string& directory) {
    const long bits = ::pathconf(directory.c_str(), _PC_FILESIZEBITS);
    struct statfs fileSystem {};
    if (bits <= 0 || bits >= 64 || ::statfs(directory.c_str(), &fileSystem) != 0 ||
        (bits == 32 && static_cast<long>(fileSystem.f_type) != kFatFileSystem)) {
        return std::nullopt;
    }
    return (uint64_t{1} << bits) - 1;
}

}  // namespace

std::optional<StorageShortfall> CheckStorage(const std::string& directory, uint64_t fileBytes,
                                             uint64_t fileCount) {
    struct statvfs fileSystem {};
    if (::statvfs(directory.c_str(), &fileSystem) != 0) {
        return std::nullopt;
    }
    const uint64_t blockSize = fileSystem.f_frsize;
    StorageShortfall shortfall;
    shortfall.fileBytes = fileBytes;
    shortfall.neededBytes = RoundedUpToBlocks(fileBytes, blockSize) * fileCount;
    shortfall.availableBytes = uint64_t{fileSystem.f_bavail} * blockSize;
    const std::optional<uint64_t> largest = LargestFileOn(directory);
    if (largest && fileBytes > *largest) {
        shortfall.largestFile = largest;
    }
    if (!shortfall.SpaceShort() && !shortfall.largestFile) {
        return std::nullopt;
    }
    return shortfall;
}

std::optional<StorageShortfall> CheckStorageFor(const VelloxCommonInfo& info, const OutputRequest& request) {
    const uint64_t fileBytes =
        RunByteTotal(WholeSizeOf(request.sizeText), request.sizeUnit, info.GetKiloSize(), 1);
    return CheckStorage(info.GetOutputDirectory(), fileBytes, info.GetOutputFileNames().size());
}

}  // namespace padmill
