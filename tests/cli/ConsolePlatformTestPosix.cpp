#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "ConsoleHost.h"
#include "ConsolePlatform.h"
#include "ExitCode.h"

namespace padmill {
namespace {

// Neither end goes to a program started from padmill-cli, and a full pipe never blocks its writer
// (a stop handler among them).
TEST(WakePipe, EndsCloseOnExecAndTheWriteEndNeverBlocks) {
    int ends[2] = {-1, -1};
    std::error_code error = std::make_error_code(std::errc::io_error);
    ASSERT_TRUE(OpenWakePipe(ends, error));
    EXPECT_FALSE(error);
    for (const int end : ends) {
        EXPECT_NE(::fcntl(end, F_GETFD) & FD_CLOEXEC, 0) << "end " << end;
    }
    EXPECT_NE(::fcntl(ends[1], F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(::fcntl(ends[0], F_GETFL) & O_NONBLOCK, 0);
    (void)::close(ends[0]);
    (void)::close(ends[1]);
}

// In a child process with no descriptor left: whether the host says why it has no wake pipe and the
// run ends with the line and the exit status padmill-cli has always given. noexcept: an exception
// ends the child by a signal instead of going on into the tests.
bool ReportsAMissingWakePipe(const std::string& expected) noexcept {
    rlimit limit{};
    (void)::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 0;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    std::ostringstream out;
    std::ostringstream err;
    const ConsoleHost host(out, err, ConsoleStyle{}, nullptr);
    return host.WakePipeError() == std::errc::too_many_files_open &&
           ReportWakePipeFailure(host.WakePipeError(), err) == kExitWriteFailed && err.str() == expected &&
           out.str().empty();
}

// The child takes the limit, so that the test's own descriptors are left alone.
TEST(WakePipe, NoDescriptorLeftEndsTheRunWithTheSystemsReason) {
    const std::string expected =
        std::string("padmill-cli: cannot create the wake pipe: ") + std::strerror(EMFILE) + "\n";
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::_exit(ReportsAMissingWakePipe(expected) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace padmill
