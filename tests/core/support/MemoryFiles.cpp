/*
 * Keeps created files in memory, records what was asked of them and fails chosen operations on
 * request. MemoryFiles hands out a writer for each created file; the writer refers to the owner's
 * settings and to its MemoryFile record, so both must outlive it. Failures are picked by numbers
 * starting at 0: writes are counted across all files, creates by call, syncs and closes by file.
 */
#include "support/MemoryFiles.h"

#include <algorithm>
#include <cstdint>

namespace padmill::test {

// A failure made up by the test stands for an input/output error; a refusal for a file system
// without the feature.
class MemoryWritableFile : public WritableFile {
public:
    MemoryWritableFile(MemoryFiles& owner, MemoryFile& file, size_t number)
        : owner(owner), file(file), number(number) {}

    size_t Write(const uint8_t* data, size_t size, std::error_code& error) override {
        // Runs before this write is recorded or judged, so the hook can still change the settings
        // that decide its outcome.
        if (owner.beforeWrite) {
            owner.beforeWrite(owner.writeCalls);
        }
        file.writes.push_back(size);
        file.direct.push_back(direct);
        size_t accepted = size;
        // Direct mode is judged first: a write turned down here accepts nothing, even if it is
        // also the one chosen to fail.
        if (direct && (owner.directSupport == DirectSupport::kFailsWrites || !Aligned(data, size))) {
            accepted = 0;
        } else if (owner.failingWrite == owner.writeCalls) {
            // Makes a short write: of 4096 bytes with 1000 accepted, the first 1000 are kept and
            // io_error is reported.
            accepted = std::min(size, owner.failingWriteAccepts);
        }
        ++owner.writeCalls;
        file.bytes.append(reinterpret_cast<const char*>(data), accepted);
        (void)Done(accepted == size, std::errc::io_error, error);
        return accepted;
    }

    bool AllocateZeros(uint64_t size, std::error_code& error) override {
        // A limit of 2 lets files 0 and 1 succeed and refuses the later ones, leaving their bytes
        // untouched.
        if (!Done(number < owner.allocatableFiles, std::errc::operation_not_supported, error)) {
            return false;
        }
        file.bytes.assign(size, '\0');
        file.allocated = true;
        return true;
    }

    bool LeaveHole(uint64_t size, std::error_code& error) override {
        if (!Done(number < owner.allocatableFiles, std::errc::operation_not_supported, error)) {
            return false;
        }
        file.bytes.assign(size, '\0');
        file.hole = true;
        return true;
    }

    bool SetDirect(bool on, std::error_code& error) override {
        if (!Done(!on || owner.directSupport != DirectSupport::kRefused, std::errc::invalid_argument,
                  error)) {
            return false;
        }
        direct = on;
        return true;
    }

    bool Sync(std::error_code& error) override {
        // Set even when the call goes on to report failure, so the flag records the attempt, not
        // its success.
        file.synced = true;
        return Done(owner.failingSync != number, std::errc::io_error, error);
    }

    bool Close(std::error_code& error) override {
        file.closed = true;
        return Done(owner.failingClose != number, std::errc::io_error, error);
    }

private:
    // done, with error cleared, or not, with error set to failure.
    static bool Done(bool done, std::errc failure, std::error_code& error) {
        error = done ? std::error_code() : std::make_error_code(failure);
        return done;
    }

    // The file's current length counts as well as address and size, because an appending write
    // starts there.
    bool Aligned(const uint8_t* data, size_t size) const {
        return reinterpret_cast<uintptr_t>(data) % kDirectAlignment == 0 && size % kDirectAlignment == 0 &&
               file.bytes.size() % kDirectAlignment == 0;
    }

    MemoryFiles& owner;
    MemoryFile& file;
    size_t number;
    bool direct = false;
};

void MemoryFiles::FailWrite(size_t writeNumber, size_t accepted) {
    failingWrite = writeNumber;
    failingWriteAccepts = accepted;
}

void MemoryFiles::FailClose(size_t fileNumber) {
    failingClose = fileNumber;
}

void MemoryFiles::FailSync(size_t fileNumber) {
    failingSync = fileNumber;
}

void MemoryFiles::FailCreate(size_t createNumber) {
    failingCreate = createNumber;
}

std::unique_ptr<WritableFile> MemoryFiles::CreateNew(const std::string& path, std::error_code& error) {
    // Failed attempts count here but get no file number: if create 0 fails, the next call is
    // create 1 and makes file 0.
    const size_t number = createCalls++;
    error.clear();
    if (failingCreate == number) {
        error = std::make_error_code(std::errc::io_error);
        return nullptr;
    }
    // Each record has its own heap allocation, so a writer's reference to it stays valid when the
    // vector grows.
    files.push_back(std::make_unique<MemoryFile>());
    files.back()->path = path;
    return std::make_unique<MemoryWritableFile>(*this, *files.back(), files.size() - 1);
}

}  // namespace padmill::test
