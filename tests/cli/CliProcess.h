#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace padmill::test {

struct CliResult {
    int exitCode;  // the exit status, or minus the signal that ended the program
    std::string out;
    std::string err;
};

// How the child starts, besides its arguments.
struct ChildSetup {
    std::optional<unsigned long> fileSizeLimit{};  // bytes, as `ulimit -f` sets one
    std::string workingDirectory{};                // empty: the test's own
    // Standard output: a pipe whose reader has gone, closed altogether, or (POSIX) a device that
    // is always full; otherwise caught.
    bool stdoutReaderGone = false;
    bool stdoutClosed = false;
    bool stdoutFull = false;
    // The child's language variables (LANG, LANGUAGE, LC_ALL, LC_MESSAGES), each "NAME=value";
    // the test's own are never passed on, so that none means the C locale.
    std::vector<std::string> locale{};
};

// The built padmill-cli running as a child process, its standard output and error caught in files.
// A child still running when the object goes is killed.
class CliProcess {
public:
    // fileSizeLimit: a file-size limit (bytes) for the child, as `ulimit -f` sets one.
    explicit CliProcess(const std::vector<std::string>& arguments,
                        std::optional<unsigned long> fileSizeLimit = std::nullopt);
    CliProcess(const std::vector<std::string>& arguments, const ChildSetup& setup);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t Pid() const { return pid; }
    // Waits until the program has ended.
    CliResult Wait();

private:
    TempDir captures;
    pid_t pid = -1;
    void* process = nullptr;  // Windows: the child's handle, for its exit status
};

// Runs padmill-cli to its end.
CliResult RunCli(const std::vector<std::string>& arguments);
CliResult RunCli(const std::vector<std::string>& arguments, const ChildSetup& setup);

// text and a line end.
std::string Line(const std::string& text);
// The names in directory, sorted.
std::vector<std::string> EntriesIn(const std::string& directory);

}  // namespace padmill::test
