#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/DiskFileSystem.h"

namespace padmill {

namespace {

class DiskFileToRead : public ReadableFile {
public:
    explicit DiskFileToRead(int fd) : fd(fd) {}
    ~DiskFileToRead() override { (void)::close(fd); }  // nothing written, nothing to lose

    bool SetDirect(bool on, std::error_code& error) override {
        const bool switched = SetDescriptorDirect(fd, on, error);
        direct = switched ? on : direct;
        return switched;
    }

    size_t Read(uint8_t* data, size_t size, std::error_code& error) override {
        const size_t done = ReadFromDescriptor(fd, data, size, error);
        // A file system may refuse a read around the cache only when it comes (EINVAL): the same
        // bytes are then read through it, and the refusal stays the reason should the switch fail.
        std::error_code switchError;
        if (error == std::errc::invalid_argument && direct && SetDirect(false, switchError)) {
            return done + ReadFromDescriptor(fd, data + done, size - done, error);
        }
        return done;
    }

private:
    const int fd;
    bool direct = false;
};

}  // namespace

std::unique_ptr<ReadableFile> OpenDiskFile(const std::string& path, std::error_code& error) {
    error.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return nullptr;
    }
    return std::make_unique<DiskFileToRead>(fd);
}

size_t ReadFromDescriptor(int fd, uint8_t* data, size_t size, std::error_code& error) {
    error.clear();
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, data + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::error_code(errno, std::generic_category());
            break;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace padmill
