#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

namespace padmill {

// One file open for reading. Used by one thread at a time. error as for WritableFile's calls.
class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    // Reads up to size bytes, as many as there are before the end, and returns how many; 0 at the
    // end, or when the read failed (then error says why; cleared after a clean read or end).
    virtual size_t Read(uint8_t* data, size_t size, std::error_code& error) = 0;
    // Turns reading around the page cache on or off for the reads that follow; false when the file
    // system refuses. While on, the buffer and size must be multiples of kDirectAlignment.
    virtual bool SetDirect(bool on, std::error_code& error) {
        error = on ? std::make_error_code(std::errc::operation_not_supported) : std::error_code();
        return !on;
    }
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
// returns how many were read. error holds the system's reason when a call failed, and is cleared
// when none did.
size_t ReadFromDescriptor(int fd, uint8_t* data, size_t size, std::error_code& error);

}  // namespace padmill
