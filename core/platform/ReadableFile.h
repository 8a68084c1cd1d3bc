#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace padmill {

// One file open for reading. Used by one thread at a time.
class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    // Reads up to size bytes, as many as there are before the end, and returns how many; 0 at the
    // end, or when the read failed (then Error() says why).
    virtual size_t Read(uint8_t* data, size_t size) = 0;
    // Turns reading around the page cache on or off for the reads that follow; false when the file
    // system refuses. While on, the buffer and size must be multiples of kDirectAlignment.
    virtual bool SetDirect(bool on) { return !on; }
    // Why the latest Read failed: the system's error; none after a clean end.
    virtual std::error_code Error() const = 0;
};

// A file whose Read starts afresh: Error() tells of the latest Read alone.
class FreshReads : public ReadableFile {
public:
    size_t Read(uint8_t* data, size_t size) final {
        error.clear();
        return ReadAll(data, size, error);
    }
    std::error_code Error() const final { return error; }

private:
    // Reads until size bytes are there or the file ends; when a read failed, error says why.
    virtual size_t ReadAll(uint8_t* data, size_t size, std::error_code& error) = 0;

    std::error_code error;
};

// Where the files to be read are opened; a test can put in one of its own.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // Opens an existing file for reading; nullptr with the reason in error when it cannot.
    virtual std::unique_ptr<ReadableFile> Open(const std::string& path, std::error_code& error) = 0;
};

// The platform's file system.
FileOpener& DiskFilesToRead();

// Reads from the descriptor until size bytes are there or it ends, again after an interrupted call;
// returns how many were read. error holds the system's reason when a call failed.
size_t ReadFromDescriptor(int fd, uint8_t* data, size_t size, std::error_code& error);

}  // namespace padmill
