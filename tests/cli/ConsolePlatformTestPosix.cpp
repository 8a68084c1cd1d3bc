#include <fcntl.h>
#include <sys/resource.h>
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

// Lets the process open no descriptor while it lives. The sanitizers' own checks open pipes too:
// nothing but the call under test runs in its time.
class NoDescriptorLeft {
public:
    NoDescriptorLeft() {
        (void)::getrlimit(RLIMIT_NOFILE, &before);
        rlimit none = before;
        none.rlim_cur = 0;
        (void)::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoDescriptorLeft() { (void)::setrlimit(RLIMIT_NOFILE, &before); }
    NoDescriptorLeft(const NoDescriptorLeft&) = delete;
    NoDescriptorLeft& operator=(const NoDescriptorLeft&) = delete;

private:
    rlimit before{};
};

// With no descriptor left the wake pipe is refused with the system's reason, not thrown, and the
// run ends with the line and the exit status padmill-cli has always given.
TEST(WakePipe, NoDescriptorLeftIsTheSystemsReasonInTheLineItAlwaysWas) {
    int ends[2] = {-1, -1};
    std::error_code error;
    bool opened = false;
    {
        const NoDescriptorLeft none;
        opened = OpenWakePipe(ends, error);
    }
    ASSERT_FALSE(opened);
    EXPECT_EQ(error, std::errc::too_many_files_open) << error.message();
    std::ostringstream err;
    EXPECT_EQ(ReportWakePipeFailure(error, err), kExitWriteFailed);
    EXPECT_EQ(err.str(),
              std::string("padmill-cli: cannot create the wake pipe: ") + std::strerror(EMFILE) + "\n");
}

}  // namespace
}  // namespace padmill
