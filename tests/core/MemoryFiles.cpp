/*
 * Stands in for a disk: CreateNew makes a MemoryFile and returns a writer that appends to it and
 * fails at the write, close or creation a test has chosen. Writers use the write count of the
 * MemoryFiles that made them, so it must outlive them.
 */
#include "MemoryFiles.h"

#include <algorithm>

namespace padmill::test {

class MemoryWritableFile : public WritableFile {
public:
    MemoryWritableFile(MemoryFiles& owner, MemoryFile& file, bool closeFails)
        : owner(owner), file(file), closeFails(closeFails) {}

    size_t Write(const uint8_t* data, size_t size) override {
        file.writes.push_back(size);
        size_t accepted = size;
        // Write numbers start at 0 and run on across the files of one owner. After FailWrite(1,
        // 1000) the second write keeps at most 1000 bytes; a shorter one fits whole and does not
        // fail.
        if (owner.failingWrite == owner.writeCalls) {
            accepted = std::min(size, owner.failingWriteAccepts);
        }
        ++owner.writeCalls;
        file.bytes.append(reinterpret_cast<const char*>(data), accepted);
        failed = failed || accepted < size;
        return accepted;
    }

    bool Close() override {
        file.closed = true;
        failed = failed || closeFails;
        return !closeFails;
    }

    // A failure made up by the test stands for an input/output error.
    std::error_code Error() const override {
        return failed ? std::make_error_code(std::errc::io_error) : std::error_code();
    }

private:
    MemoryFiles& owner;
    MemoryFile& file;
    bool closeFails;
    bool failed = false;
};

void MemoryFiles::FailWrite(size_t writeNumber, size_t accepted) {
    failingWrite = writeNumber;
    failingWriteAccepts = accepted;
}

void MemoryFiles::FailClose(size_t fileNumber) {
    failingClose = fileNumber;
}

void MemoryFiles::FailCreate(size_t createNumber) {
    failingCreate = createNumber;
}

std::unique_ptr<WritableFile> MemoryFiles::CreateNew(const std::string& path, std::error_code& error) {
    // A failed creation uses up a number but adds no file: if creation 0 fails, creation 1 makes
    // the file FailClose knows as 0.
    const size_t number = createCalls++;
    if (failingCreate == number) {
        error = std::make_error_code(std::errc::io_error);
        return nullptr;
    }
    files.push_back(std::make_unique<MemoryFile>());
    files.back()->path = path;
    return std::make_unique<MemoryWritableFile>(*this, *files.back(), failingClose == files.size() - 1);
}

}  // namespace padmill::test
