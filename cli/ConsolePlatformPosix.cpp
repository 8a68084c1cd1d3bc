#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "ConsolePlatform.h"

namespace padmill {

void PrepareStandardStreams() {
    // A standard descriptor the caller closed gets /dev/null opened read-only in its place: an output
    // file or pipe of the run can never take its number, and a message written there fails with EBADF.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDONLY) < 0) {
            break;
        }
    }
    // A file-size limit must end the run as a failed write that keeps the partial file, not kill it;
    // a reader of standard output that goes away likewise (EPIPE).
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool IsTerminal(int fd) {
    return ::isatty(fd) == 1;
}

// Close-on-exec is set after the pipe is made, not with it: padmill-cli starts no other program, so
// no child can inherit an end in between.
bool OpenWakePipe(int (&ends)[2], std::error_code& error) {
    error.clear();
    if (::pipe(ends) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    for (const int end : ends) {
        (void)::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    // Neither the worker nor a signal handler may block on a full pipe: a full one wakes Serve anyway.
    (void)::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    return true;
}

void ClearStreamError() {
    errno = 0;
}

std::error_code StreamError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

}  // namespace padmill
