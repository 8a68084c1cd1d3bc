#include "StandardOutputFiles.h"

#include <unistd.h>

#include <cerrno>

namespace padmill {

namespace {

class DescriptorFile : public WritableFile {
public:
    explicit DescriptorFile(int fd) : fd(fd) {}

    size_t Write(const uint8_t* data, size_t size) override {
        size_t done = 0;
        while (done < size) {
            const ssize_t written = ::write(fd, data + done, size - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                error = written < 0 ? std::error_code(errno, std::generic_category())
                                    : std::make_error_code(std::errc::io_error);
                break;
            }
            done += static_cast<size_t>(written);
        }
        return done;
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
