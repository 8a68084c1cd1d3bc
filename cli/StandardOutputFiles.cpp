#include "StandardOutputFiles.h"

namespace padmill {

namespace {

class DescriptorFile : public WritableFile {
public:
    explicit DescriptorFile(int fd) : fd(fd) {}

    size_t Write(const uint8_t* data, size_t size) override {
        return WriteToDescriptor(fd, data, size, std::errc::io_error, error);
    }

    // A pipe or a terminal has nothing to put on a disk (EINVAL); a redirected file has.
    bool Sync() override {
        if (::fsync(fd) == 0 || errno == EINVAL) {
            return true;
        }
        error = std::error_code(errno, std::generic_category());
        return false;
    }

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
