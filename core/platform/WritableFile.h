#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace padmill {

// Writing around the page cache takes buffers, sizes and file offsets that are multiples of this.
inline constexpr size_t kDirectAlignment = 4096;

// One output file open for writing. Used by one thread at a time. Every call that can fail takes
// error last, as std::filesystem's non-throwing calls do: cleared when the call succeeds, the
// system's reason when it fails.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    // Writes the bytes and returns how many were accepted; fewer than size means the write failed.
    virtual size_t Write(const uint8_t* data, size_t size, std::error_code& error) = 0;
    // Turns writing around the page cache on or off for the writes that follow; false when the
    // file system refuses (the file then stays as it was). While on, a write whose buffer, size
    // or offset is not a multiple of kDirectAlignment fails. Files start with it off.
    virtual bool SetDirect(bool on, std::error_code& error) {
        error = on ? std::make_error_code(std::errc::operation_not_supported) : std::error_code();
        return !on;
    }
    // Makes a file nothing has been written to size bytes long, every byte zero, by having the file
    // system allocate the blocks instead of writing them: the blocks count against the disk and its
    // quotas as written ones do. false when the file system refuses or has no room for all of them;
    // the file is then empty again and can be written instead.
    virtual bool AllocateZeros(uint64_t size, std::error_code& error) {
        (void)size;  // a file that cannot allocate is written
        error = std::make_error_code(std::errc::operation_not_supported);
        return false;
    }
    // Makes a file nothing has been written to size bytes long with no blocks allocated: a hole
    // that reads as zeros and takes no room (nor counts against quotas). false when the file system
    // cannot; the file is then empty again and can be written instead.
    virtual bool LeaveHole(uint64_t size, std::error_code& error) {
        (void)size;  // a file that cannot have a hole is written
        error = std::make_error_code(std::errc::operation_not_supported);
        return false;
    }
    // Puts the bytes written so far on the disk (fsync); false when that failed.
    virtual bool Sync(std::error_code& error) = 0;
    // Closes the file; false when data could not be written out. Called once.
    virtual bool Close(std::error_code& error) = 0;
};

// Where the worker creates its files; a test can put one in that fails at a chosen point.
class FileCreator {
public:
    virtual ~FileCreator() = default;
    // Creates a new file for writing. Fails (nullptr) when anything already exists at path,
    // a link included: an existing file is never truncated and no link is followed. error as for
    // WritableFile's calls.
    virtual std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::error_code& error) = 0;
};

// The platform's file system.
FileCreator& DiskFiles();

// Writes all size bytes to the descriptor, again after an interrupted call, and returns how many were
// written. When fewer were, error holds the system's reason, or whenNothingWritten for a call that
// wrote nothing without one; cleared when all were.
size_t WriteToDescriptor(int fd, const uint8_t* data, size_t size, std::errc whenNothingWritten,
                         std::error_code& error);

// Puts what was written to the descriptor on the disk (fsync), again after an interrupted call. A
// descriptor with nothing to put there (a pipe, a terminal: EINVAL) counts as done. When it failed,
// returns false with the system's reason in error (cleared when it did not fail).
bool SyncDescriptor(int fd, std::error_code& error);

}  // namespace padmill
