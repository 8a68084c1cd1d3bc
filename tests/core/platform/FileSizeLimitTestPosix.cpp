#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "run/OutputRunTest.h"
#include "run/outputFilesThread.h"

namespace padmill {
namespace {

using test::EntryExists;
using test::OutputRunTest;
using test::ReadBytes;
using test::TestHost;
using Steps = std::vector<std::string>;

const Steps kFailed = {"inputs off", "message failed", "names cleared", "inputs on"};

// A real short write: a child process with a file-size limit runs the worker; writing past the
// limit fails (SIGXFSZ ignored, so write reports it instead of killing the child).
TEST_F(OutputRunTest, FileSizeLimitFailsTheRunAndKeepsWhatReachedTheDisk) {
    constexpr rlim_t kLimit = 1572864;  // one and a half mega blocks
    const OutputRequest request = Accept("out.txt", 2, "3", SizeUnit::kMByte);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(2);
        }
        outputFiles(request, info, host).Execute();
        ::_exit(host.Steps() == Steps(kFailed.begin() + 1, kFailed.end()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw another closing";

    const std::string kept = ReadBytes(dir.File("out[0].txt"));
    EXPECT_EQ(kept.size(), kLimit);
    EXPECT_FALSE(EntryExists(dir.File("out[1].txt")));

    info.ClearOutputFileNames();
    TestHost full(info);
    StartOutputRun(info, full, Accept("full.txt", 1, "3", SizeUnit::kMByte)).Join();
    EXPECT_TRUE(kept == ReadBytes(dir.File("full.txt")).substr(0, kLimit));
}

}  // namespace
}  // namespace padmill
