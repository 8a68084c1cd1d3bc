#include "run/StorageCheck.h"

#include "platform/FileSystemSpace.h"

namespace padmill {

namespace {

uint64_t RoundedUpToBlocks(uint64_t bytes, uint64_t blockSize) {
    return blockSize == 0 ? bytes : (bytes + blockSize - 1) / blockSize * blockSize;
}

}  // namespace

std::optional<StorageShortfall> CheckStorage(const std::string& directory, uint64_t fileBytes,
                                             uint64_t fileCount) {
    // A file system that cannot be asked has the run go ahead: writing will tell.
    std::error_code unasked;
    const FileSystemSpace space = AskFileSystem(directory, unasked);
    if (unasked) {
        return std::nullopt;
    }
    StorageShortfall shortfall;
    shortfall.fileBytes = fileBytes;
    shortfall.neededBytes = RoundedUpToBlocks(fileBytes, space.blockSize) * fileCount;
    shortfall.availableBytes = space.availableBytes;
    if (space.largestFile && fileBytes > *space.largestFile) {
        shortfall.largestFile = space.largestFile;
    }
    if (!shortfall.SpaceShort() && !shortfall.largestFile) {
        return std::nullopt;
    }
    return shortfall;
}

std::optional<StorageShortfall> CheckStorageFor(const VelloxCommonInfo& info, const OutputRequest& request) {
    return CheckStorage(info.GetOutputDirectory(), request.fileBytes, info.GetOutputFileNames().size());
}

}  // namespace padmill
