#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Digest.h"
#include "platform/ThreadAnnotations.h"
#include "platform/WritableFile.h"

namespace padmill {

// A file of the run that was written in full and closed without a fault.
struct FinishedFile {
    std::string path;
    uint64_t bytes = 0;
    std::string checksum;  // hexadecimal; empty when no checksum was asked for

    bool operator==(const FinishedFile&) const = default;
};

// Sits between the worker and the files it creates, so that every block is seen in file order
// as it is written: counts the bytes, feeds the checksum, and reports each file as it is finished.
// A file a cancel cut short is closed without a fault, yet it is no finished file: only one of
// fileBytes is. The worker's thread calls CreateNew and onFinished; Finished is read after the run.
class ObservedFiles : public FileCreator {
public:
    ObservedFiles(FileCreator& files, uint64_t fileBytes, ChecksumKind checksum,
                  std::function<void(const FinishedFile&)> onFinished);

    std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::error_code& error) override;

    // The finished files in the order they were made.
    std::vector<FinishedFile> Finished() const;

private:
    friend class ObservedFile;
    void Add(const FinishedFile& file);

    FileCreator& files;
    const uint64_t fileBytes;
    const ChecksumKind checksum;
    const std::function<void(const FinishedFile&)> onFinished;
    mutable Mutex finishedMutex;
    std::vector<FinishedFile> finished PADMILL_GUARDED_BY(finishedMutex);
};

}  // namespace padmill
