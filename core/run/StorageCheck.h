#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "run/OutputRequest.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// What the output directory's file system cannot hold of a run, found before its first file.
struct StorageShortfall {
    uint64_t neededBytes = 0;             // the run's files, each rounded up to whole blocks
    uint64_t availableBytes = 0;          // the blocks the user may still fill
    uint64_t fileBytes = 0;               // one file of the run
    std::optional<uint64_t> largestFile;  // the largest file the file system holds, when that is too small

    bool SpaceShort() const { return neededBytes > availableBytes; }
    bool operator==(const StorageShortfall&) const = default;
};

// Asks directory's file system (the room available to the user, the largest file it holds)
// whether fileCount files of fileBytes fit. nullopt when they fit, or when the file system cannot
// be asked: the run then goes ahead, and a write that fails says why.
std::optional<StorageShortfall> CheckStorage(const std::string& directory, uint64_t fileBytes,
                                             uint64_t fileCount);

// CheckStorage for a request the Start command accepted: its files are named in the record.
std::optional<StorageShortfall> CheckStorageFor(const VelloxCommonInfo& info, const OutputRequest& request);

}  // namespace padmill
