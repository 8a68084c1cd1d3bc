#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>

#include "CliRun.h"
#include "CommandLine.h"
#include "ExitCode.h"
#include "Translate.h"

namespace {

// A standard descriptor the caller closed gets /dev/null opened read-only in its place: an output
// file or pipe of the run can never take its number, and a message written there fails with EBADF.
void HoldClosedStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDONLY) < 0) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    // A file-size limit must end the run as a failed write that keeps the partial file, not kill it;
    // a reader of standard output that goes away likewise (EPIPE).
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    padmill::LoadUserLanguage();
    const padmill::ParsedCommandLine parsed = padmill::ParseCommandLine(argc, argv);
    std::cout << parsed.output;
    std::cerr << parsed.error;
    if (!parsed.options) {
        return parsed.exitCode;
    }
    try {
        const bool progressBar = !parsed.options->quiet && ::isatty(STDERR_FILENO) == 1;
        return padmill::RunCommandLine(*parsed.options, std::cout, std::cerr, progressBar);
    } catch (const std::exception& error) {
        std::cerr << "padmill-cli: " << error.what() << std::endl;
        return padmill::kExitWriteFailed;
    }
}
