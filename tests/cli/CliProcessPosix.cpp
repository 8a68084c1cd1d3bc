/*
 * Runs padmill-cli as a child under the conditions a ChildSetup describes: environment, working
 * directory, file-size limit and kind of standard output. The constructor builds all strings and
 * pointer arrays before the fork, and the child then only redirects, restricts itself and execs.
 * Wait reaps the child and collects the captured files; the destructor kills and reaps a child
 * that was not waited for.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace padmill::test {

namespace {

// The "=" is part of each name, so a variable that merely begins with LANG, such as LANGX=1, is
// kept.
bool ChoosesLanguage(const std::string& variable) {
    for (const char* name : {"LANG=", "LANGUAGE=", "LC_ALL=", "LC_MESSAGES="}) {
        if (variable.starts_with(name)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& locale) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!ChoosesLanguage(*variable)) {
            variables.emplace_back(*variable);
        }
    }
    variables.insert(variables.end(), locale.begin(), locale.end());
    return variables;
}

// The pointers borrow from texts, which must outlive them and stay unchanged. The closing null is
// the end mark exec looks for.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments, std::optional<unsigned long> fileSizeLimit)
    : CliProcess(arguments, ChildSetup{fileSizeLimit}) {}

CliProcess::CliProcess(const std::vector<std::string>& arguments, const ChildSetup& setup) {
    const std::optional<unsigned long>& fileSizeLimit = setup.fileSizeLimit;
    // Everything the child needs is prepared here: between fork and exec only plain system calls.
    // A cross build starts padmill-cli through the emulator that runs its tests.
    std::vector<std::string> command;
    // Splits at white space, so an emulator may bring its own arguments; an empty text adds no
    // word and the program itself comes first.
    std::istringstream emulator(PADMILL_CLI_EMULATOR);
    for (std::string word; emulator >> word;) {
        command.push_back(word);
    }
    command.push_back(PADMILL_CLI_PATH);
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argv = Pointers(command);
    std::vector<std::string> environment = ChildEnvironment(setup.locale);
    const std::vector<char*> envp = Pointers(environment);
    const std::string outPath = captures.File("out");
    const std::string errPath = captures.File("err");
    const rlimit limit{fileSizeLimit.value_or(RLIM_INFINITY), fileSizeLimit.value_or(RLIM_INFINITY)};

    // The read end is closed before the fork, so neither process holds it and the child's first
    // write finds no reader.
    int goneReader[2] = {-1, -1};
    if (setup.stdoutReaderGone && ::pipe(goneReader) == 0) {
        (void)::close(goneReader[0]);
    }

    pid = ::fork();
    if (pid == 0) {
        const int out = setup.stdoutReaderGone ? goneReader[1]
                        : setup.stdoutFull     ? ::open("/dev/full", O_WRONLY)
                                               : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The directory changes only after both captures are open. Any failed step ends the child
        // with 127, the same status as a failed exec.
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0 ||
            (fileSizeLimit && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ||
            (!setup.workingDirectory.empty() && ::chdir(setup.workingDirectory.c_str()) != 0)) {
            ::_exit(127);
        }
        // Closed last: closed before the opens, descriptor 1 could be taken by one of the capture
        // files.
        if (setup.stdoutClosed) {
            (void)::close(STDOUT_FILENO);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (goneReader[1] >= 0) {
        (void)::close(goneReader[1]);
    }
}

CliProcess::~CliProcess() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        (void)Wait();
    }
}

CliResult CliProcess::Wait() {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
    // A child ended by SIGKILL gives -9, which no ordinary exit status can equal.
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return {exitCode, ReadBytes(captures.File("out")), ReadBytes(captures.File("err"))};
}

}  // namespace padmill::test
