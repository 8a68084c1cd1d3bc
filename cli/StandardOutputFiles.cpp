#include "StandardOutputFiles.h"

namespace padmill {

namespace {

class DescriptorFile : public WritableFile {
public:
    explicit DescriptorFile(int fd) : fd(fd) {}

    size_t Write(const uint8_t* data, size_t size) override {
        return WriteToDescriptor(fd, data, size, std::errc::io_error, error);
    }

    // Standard output redirected to a file is put on the disk; a pipe or a terminal has nothing
    // to put there. Writing around the page cache stays off: the descriptor's flags are the shell's.
    bool Sync() override { return SyncDescriptor(fd, error); }

    bool Close() override { return true; }

    std::error_code Error() const override { return error; }

private:
    const int fd;
    std::error_code error;
};

}  // namespace

std::unique_ptr<WritableFile> StandardOutputFiles::CreateNew(const std::string& path,
                                                             std::error_code& error) {
    (void)path;
    (void)error;
    return std::make_unique<DescriptorFile>(fd);
}

}  // namespace padmill
