#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>

#include "CliRun.h"
#include "CommandLine.h"
#include "ExitCode.h"

int main(int argc, char** argv) {
    // A file-size limit must end the run as a failed write that keeps the partial file, not kill it.
    std::signal(SIGXFSZ, SIG_IGN);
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
