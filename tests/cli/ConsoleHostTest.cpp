/*
 * Plays one run against ConsoleHost and checks what reaches the output and error streams and which
 * exit status Serve returns. A second thread makes the worker's requests while the test's own
 * thread serves them. The parameterized cases run without a progress line, and the last test adds
 * one to see how the closing message follows it.
 */
#include "ConsoleHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "ExitCode.h"

namespace padmill {
namespace {

struct ClosingCase {
    RunOutcome outcome;
    bool quiet;
    const char* expectedOut;
    const char* expectedErr;
    int expectedExit;
};

class ClosingMessage : public ::testing::TestWithParam<ClosingCase> {};

// Plays the worker's requests of one run from another thread, as the worker does, and serves them.
int ServeOneRun(ConsoleHost& host, RunOutcome outcome) {
    // Done before the thread starts, so it surely comes ahead of all the worker's requests.
    host.SetInputEnabled(false);
    std::thread worker([&host, outcome] {
        host.ShowProgress(100, 0);
        for (int32_t done = 1; done <= 300; ++done) {
            host.ShowProgress(300, done);
        }
        host.ShowClosingMessage({outcome});
        host.SetInputEnabled(true);
    });
    WorkerHandle ended;
    const int exitCode = host.Serve(ended, [] { return false; });
    // The thread must be joined before it goes out of scope, or std::terminate ends the program.
    // It also holds a reference to host.
    worker.join();
    return exitCode;
}

TEST_P(ClosingMessage, GoesToItsStreamAndGivesItsExitStatus) {
    const ClosingCase& closing = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    ConsoleHost host(out, err, ConsoleStyle{.quiet = closing.quiet}, nullptr);
    EXPECT_EQ(ServeOneRun(host, closing.outcome), closing.expectedExit);
    EXPECT_EQ(out.str(), closing.expectedOut);
    EXPECT_EQ(err.str(), closing.expectedErr);
}

// Quiet mutes the success message only: a cancelled or failed run still tells so on the error
// stream.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ClosingMessage,
    ::testing::Values(ClosingCase{RunOutcome::kCreated, false, "ファイルを作成しました\n", "", kExitCreated},
                      ClosingCase{RunOutcome::kCreated, true, "", "", kExitCreated},
                      ClosingCase{RunOutcome::kCancelled, false, "", "キャンセルしました\n", kExitCancelled},
                      ClosingCase{RunOutcome::kCancelled, true, "", "キャンセルしました\n", kExitCancelled},
                      ClosingCase{RunOutcome::kFailed, true, "", "ファイル作成中エラーが発生しました\n",
                                  kExitWriteFailed}));

TEST(ConsoleProgress, TheClosingMessageStartsOnALineOfItsOwn) {
    std::ostringstream out;
    std::ostringstream err;
    ConsoleHost host(out, err, ConsoleStyle{}, std::make_unique<ProgressLine>(err, 300, 1));
    EXPECT_EQ(ServeOneRun(host, RunOutcome::kFailed), kExitWriteFailed);
    const std::string shown = err.str();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), '\r');
    // The leading line break ends the progress line, which was redrawn in place after a carriage
    // return.
    const std::string ending = "\nファイル作成中エラーが発生しました\n";
    ASSERT_GE(shown.size(), ending.size());
    EXPECT_EQ(shown.substr(shown.size() - ending.size()), ending);
}

}  // namespace
}  // namespace padmill
