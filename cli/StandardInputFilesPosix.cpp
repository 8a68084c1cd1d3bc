/*
 * Reads a descriptor with POSIX calls while watching a second one that can break off the wait.
 * Read calls WaitForData before each read, and either may set the error that Error returns.
 */
#include "StandardInputFiles.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace padmill {

namespace {

class DescriptorToRead : public ReadableFile {
public:
    DescriptorToRead(int fd, int wakeFd) : fd(fd), wakeFd(wakeFd) {}

    size_t Read(uint8_t* data, size_t size) override {
        size_t done = 0;
        // Repeats because a pipe may give less than was asked; at the end of input, on a failure
        // or when woken, the bytes read so far are still counted.
        while (done < size && WaitForData()) {
            const ssize_t got = ::read(fd, data + done, size - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                error = std::error_code(errno, std::generic_category());
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        return done;
    }

    std::error_code Error() const override { return error; }

private:
    // False when woken instead, or when waiting failed (error says why).
    bool WaitForData() {
        pollfd watched[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        for (;;) {
            const int ready = ::poll(watched, 2, -1);
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            if (ready < 0) {
                error = std::error_code(errno, std::generic_category());
                return false;
            }
            // The wake descriptor wins even when data is ready too. Its byte is not read here, so
            // while it stays in the pipe later reads stop as well.
            return watched[1].revents == 0;
        }
    }

    const int fd;
    const int wakeFd;
    std::error_code error;
};

}  // namespace

std::unique_ptr<ReadableFile> ReadStandardInput(int fd, int wakeFd) {
    return std::make_unique<DescriptorToRead>(fd, wakeFd);
}

}  // namespace padmill
