#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/WritableFile.h"

namespace padmill::test {

// What the worker did to one file it created.
struct MemoryFile {
    std::string path;
    std::string bytes;           // what the file accepted
    std::vector<size_t> writes;  // the size of every write call, accepted or not
    std::vector<bool> direct;    // for every write call: was it made around the page cache
    bool allocated = false;      // made of zeros by AllocateZeros, not written
    bool hole = false;           // made of zeros by LeaveHole
    bool synced = false;
    bool closed = false;
};

// How the files take writing around the page cache.
enum class DirectSupport {
    kRefused,      // SetDirect(true) fails, as on a file system without it
    kTaken,        // like a disk: a direct write out of alignment accepts nothing
    kFailsWrites,  // switching on works, every direct write then accepts nothing (EINVAL)
};

// Files kept in memory, for runs whose outcome a test fixes in advance: a write that accepts only
// part of a block, a close or sync that reports lost data, or a file that cannot be created.
// Read the results only after the run has ended.
class MemoryFiles : public FileCreator {
public:
    explicit MemoryFiles(DirectSupport support = DirectSupport::kRefused) : directSupport(support) {}
    // The write with this number, counted from 0 over the whole run, accepts only `accepted` bytes.
    void FailWrite(size_t writeNumber, size_t accepted);
    // Closing the file with this number, counted from 0 in creation order, reports lost data.
    void FailClose(size_t fileNumber);
    // Syncing the file with this number reports that its bytes did not reach the disk.
    void FailSync(size_t fileNumber);
    // The creation with this number, counted from 0, fails.
    void FailCreate(size_t createNumber);
    // The files numbered below fileCount take AllocateZeros and LeaveHole; the rest refuse them, as
    // every file does without this.
    void AllocateFirst(size_t fileCount) { allocatableFiles = fileCount; }

    std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::error_code& error) override;

    // Called on the writing thread before each write, with its number counted over the whole run.
    std::function<void(size_t writeNumber)> beforeWrite;

    const std::vector<std::unique_ptr<MemoryFile>>& Files() const { return files; }
    size_t CreateCalls() const { return createCalls; }

private:
    friend class MemoryWritableFile;
    std::vector<std::unique_ptr<MemoryFile>> files;
    size_t createCalls = 0;
    size_t allocatableFiles = 0;
    size_t writeCalls = 0;
    std::optional<size_t> failingWrite;
    size_t failingWriteAccepts = 0;
    DirectSupport directSupport;
    std::optional<size_t> failingClose;
    std::optional<size_t> failingSync;
    std::optional<size_t> failingCreate;
};

}  // namespace padmill::test
