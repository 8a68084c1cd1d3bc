#include "StandardOutputFiles.h"

namespace padmill {

namespace {

class DescriptorFile : public WritableFile {
public:
    explicit DescriptorFile(int fd) : fd(fd) {}

    size_t Write(const uint8_t* data, size_t size, std::error_code& error) override {
        return WriteToDescriptor(fd, data, size, std::errc::io_error, error);
    }

    // Standard output redirected to a file is put on the disk; a pipe or a terminal has nothing
    // to put there. Writing around the page cache stays off: the descriptor's flags are the shell's.
    bool Sync(std::error_code& error) override { return SyncDescriptor(fd, error); }

    bool Close(std::error_code& error) override {
        error.clear();
        return true;
    }

private:
    const int fd;
};

}  // namespace

std::unique_ptr<WritableFile> StandardOutputFiles::CreateNew(const std::string& path,
                                                             std::error_code& error) {
    (void)path;
    error.clear();
    return std::make_unique<DescriptorFile>(fd);
}

}  // namespace padmill
