/*
 * Starts padmill-cli with fork and exec, its two output streams sent to files, and reads these
 * back once the child has ended. pid ties the steps together: the constructor sets it, Wait reaps
 * the child and resets it, and the destructor kills and reaps a child nobody waited for.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace padmill::test {

CliProcess::CliProcess(const std::vector<std::string>& arguments,
                       std::optional<unsigned long> fileSizeLimit) {
    // Everything the child needs is prepared here: between fork and exec only plain system calls.
    const std::string program = PADMILL_CLI_PATH;
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string outPath = captures.File("out");
    const std::string errPath = captures.File("err");
    const rlimit limit{fileSizeLimit.value_or(RLIM_INFINITY), fileSizeLimit.value_or(RLIM_INFINITY)};

    pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0 ||
            (fileSizeLimit && ::setrlimit(RLIMIT_FSIZE, &limit) != 0)) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

CliProcess::~CliProcess() {
    // The guard matters: kill with pid -1 would signal every process the test is allowed to
    // signal.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        (void)Wait();
    }
}

CliResult CliProcess::Wait() {
    int status = 0;
    // Only a wait interrupted by a signal is repeated.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the number may be given to another process, so the destructor must not see it.
    pid = -1;
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return {exitCode, ReadBytes(captures.File("out")), ReadBytes(captures.File("err"))};
}

CliResult RunCli(const std::vector<std::string>& arguments) {
    return CliProcess(arguments).Wait();
}

}  // namespace padmill::test
