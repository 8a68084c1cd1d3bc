/*
 * Fills a buffer from a descriptor with poll and read, going on until it is full, the input ends,
 * the wake descriptor stirs or a call fails. What was read before such a stop is still returned,
 * and error is set only for a failure.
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

    size_t Read(uint8_t* data, size_t size, std::error_code& error) override {
        error.clear();
        size_t done = 0;
        while (done < size && WaitForData(error)) {
            const ssize_t got = ::read(fd, data + done, size - done);
            if (got < 0 && errno == EINTR) {
                // Goes back through the wait rather than straight to read, so a wake byte written
                // meanwhile is noticed.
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

private:
    // False when woken instead, or when waiting failed (error says why).
    bool WaitForData(std::error_code& error) {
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
            // A wake wins even when data is ready too. The byte is not taken out here, so later
            // reads also return at once while it stays in the pipe.
            return watched[1].revents == 0;
        }
    }

    const int fd;
    const int wakeFd;
};

}  // namespace

std::unique_ptr<ReadableFile> ReadStandardInput(int fd, int wakeFd) {
    return std::make_unique<DescriptorToRead>(fd, wakeFd);
}

}  // namespace padmill
