#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "CliRun.h"
#include "ConsoleHost.h"
#include "Messages.h"
#include "UsageErrors.h"
#include "VerifyRun.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

// The files a run leaves, named as they were given.
std::string Named(const std::string& path) {
    // KeptFilesText takes a function that words each path; returning it unchanged makes the
    // expected text show the path exactly as it was passed on the command line.
    return path;
}

class WriteFailure : public TempDirTest {};

TEST_F(WriteFailure, PartWayExitsWith1AndKeepsThePartialFile) {
    // 1536 * 1024 = 1572864 bytes, half of the 3 MB asked for each file, so the first file fails
    // in the middle of its second mega block.
    constexpr unsigned long kLimit = 1536 * 1024;
    const CliResult result =
        CliProcess({dir.File("out.bin"), "-n", "2", "-m", "binary", "-s", "3", "-u", "mb"}, kLimit).Wait();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // Order matters: the closing message, then the system's reason with the file at fault, then
    // the list of kept files with their sizes.
    EXPECT_EQ(result.err, Line(ClosingMessageText(RunOutcome::kFailed)) +
                              Line("padmill-cli: " + dir.File("out[0].bin") + ": ファイルが大きすぎます") +
                              Line(KeptFilesText({{dir.File("out[0].bin"), kLimit, false}}, Named)));
    // The second file of the run must not appear once the first has failed.
    ASSERT_EQ(EntriesIn(dir.Path()), std::vector<std::string>{"out[0].bin"});
    const std::string partial = ReadBytes(dir.File("out[0].bin"));
    ASSERT_EQ(partial.size(), kLimit);
    for (size_t i = 0; i < partial.size(); ++i) {
        // Counting content repeats after 256 bytes, so byte 256 is 0 again, which the cast of i
        // reproduces. The cast of the character is needed where char is signed. ASSERT stops at
        // the first mismatch instead of reporting up to a million and a half of them.
        ASSERT_EQ(static_cast<uint8_t>(partial[i]), static_cast<uint8_t>(i)) << "at byte " << i;
    }
}

// A sync the disk fails is a failed run, never a created file: status 1, the system's reason, and
// the file kept as written but not whole.
TEST_F(WriteFailure, ASyncThatFailsFailsTheRun) {
#ifndef PADMILL_FAILING_SYNC
    GTEST_SKIP() << "no library to preload in a cross build";
#else
    // AddressSanitizer's runtime wants to come first among the preloaded libraries; here it need not.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
    ASSERT_EQ(::setenv("ASAN_OPTIONS", asanOptions.c_str(), 1), 0);
    ASSERT_EQ(::setenv("LD_PRELOAD", PADMILL_FAILING_SYNC, 1), 0);
    const CliResult result = RunCli({dir.File("synced.bin"), "-s", "100", "--sync"});
    ::unsetenv("LD_PRELOAD");
    if (asan != nullptr) {
        ::setenv("ASAN_OPTIONS", asan, 1);
    } else {
        ::unsetenv("ASAN_OPTIONS");
    }
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              Line(ClosingMessageText(RunOutcome::kFailed)) +
                  Line(FailureReasonText(dir.File("synced.bin"), std::make_error_code(std::errc::io_error))) +
                  Line(KeptFilesText({{dir.File("synced.bin"), 100, false, true}}, Named)));
#endif
}

class ZeroFilesOnDisk : public TempDirTest {};

// Byte mode's 00 has its blocks allocated rather than written: they take their room on the disk.
TEST_F(ZeroFilesOnDisk, TakeTheirRoom) {
    constexpr size_t kBytes = 3 * 1024 * 1024;
    const CliResult result =
        CliProcess({dir.File("z.bin"), "-m", "byte", "-s", "3", "-u", "mb", "-q"}).Wait();
    EXPECT_EQ(result.exitCode, 0);
    struct stat entry {};
    ASSERT_EQ(::stat(dir.File("z.bin").c_str(), &entry), 0);
    EXPECT_EQ(uint64_t(entry.st_size), kBytes);
    EXPECT_GE(uint64_t(entry.st_blocks) * 512, kBytes) << "the file is sparse";
}

// --sparse leaves a hole of the size, as truncate -s does; it is for files of zeros alone.
TEST_F(ZeroFilesOnDisk, SparseLeavesAHoleAndIsRefusedForOtherContent) {
    const CliResult result =
        CliProcess({dir.File("s.bin"), "-m", "byte", "-s", "3", "-u", "mb", "-q", "--sparse"}).Wait();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    struct stat entry {};
    ASSERT_EQ(::stat(dir.File("s.bin").c_str(), &entry), 0);
    EXPECT_EQ(uint64_t(entry.st_size), 3u * 1024 * 1024);
    EXPECT_EQ(entry.st_blocks, 0) << "the file has blocks";
    EXPECT_TRUE(ReadBytes(dir.File("s.bin")) == std::string(3 * 1024 * 1024, '\0'));
    for (const std::vector<std::string>& content :
         {std::vector<std::string>{"-m", "text"}, std::vector<std::string>{"-m", "byte", "-b", "01"}}) {
        std::vector<std::string> arguments{dir.File("t.bin"), "--sparse"};
        arguments.insert(arguments.end(), content.begin(), content.end());
        const CliResult refused = CliProcess(arguments).Wait();
        EXPECT_EQ(refused.exitCode, 2) << content.back();
        EXPECT_EQ(refused.err, Line(SparseNeedsZerosText()) + Line(HelpHintText())) << content.back();
        EXPECT_FALSE(EntryExists(dir.File("t.bin")));
    }
}

// A file-size limit refuses the allocation: the file is written as far as the limit lets it, as
// in a run that writes its zeros.
TEST_F(ZeroFilesOnDisk, BeyondAFileSizeLimitAreWrittenAsFarAsTheLimit) {
    constexpr unsigned long kLimit = 1536 * 1024;
    const CliResult result =
        CliProcess({dir.File("z.bin"), "-n", "2", "-m", "byte", "-s", "3", "-u", "mb"}, kLimit).Wait();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, Line(ClosingMessageText(RunOutcome::kFailed)) +
                              Line("padmill-cli: " + dir.File("z[0].bin") + ": ファイルが大きすぎます") +
                              Line(KeptFilesText({{dir.File("z[0].bin"), kLimit, false}}, Named)));
    ASSERT_EQ(EntriesIn(dir.Path()), std::vector<std::string>{"z[0].bin"});
    EXPECT_TRUE(ReadBytes(dir.File("z[0].bin")) == std::string(kLimit, '\0'));
}

class StopSignal : public ::testing::TestWithParam<int> {
protected:
    TempDir dir;
};

// Gives 0 for a file that does not exist yet, so callers can poll before the run has created it.
off_t SizeOf(const std::string& path) {
    struct stat entry {};
    return ::stat(path.c_str(), &entry) == 0 ? entry.st_size : 0;
}

// --verbose tells each file created as it is finished: the one cut short is only kept.
TEST_P(StopSignal, CancelsBetweenBlocksAndKeepsWhatWasWritten) {
    constexpr off_t kMegaBlock = 1024 * 1024;
    CliProcess cli({dir.File("big.bin"), "-n", "3", "-m", "byte", "-b", "5A", "-s", "20", "-u", "gb", "-q",
                    "-v", "--force"});
    const std::string first = dir.File("big[0].bin");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SizeOf(first) < kMegaBlock && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GE(SizeOf(first), kMegaBlock) << "the run did not get going";
    ASSERT_EQ(::kill(cli.Pid(), GetParam()), 0);
    const CliResult result = cli.Wait();

    EXPECT_EQ(result.exitCode, 130);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(EntriesIn(dir.Path()), std::vector<std::string>{"big[0].bin"});
    const off_t kept = SizeOf(first);
    EXPECT_EQ(result.err, Line(ClosingMessageText(RunOutcome::kCancelled)) +
                              Line(KeptFilesText({{first, uint64_t(kept), false}}, Named)));
    EXPECT_EQ(kept % kMegaBlock, 0);
    EXPECT_LT(kept, 20 * 1024 * kMegaBlock);
}

// A run of two blocks, held up by a reader of standard output that reads nothing more after the
// first byte: the signal arrives while the first block is being written, and the second is never
// written. A run this small is made whole before it is written, on whichever thread.
TEST_P(StopSignal, CancelsASmallRunHeldUpByItsReader) {
    constexpr size_t kMegaBlock = 1024 * 1024;
    // The run goes to the background so that the shell can write down its process id, then waits
    // for it to record its exit status. A non-interactive shell starts background commands with
    // SIGINT ignored, so the run has to install its own handler even then.
    const std::string command = "cd '" + dir.Path() +
                                "' && { " PADMILL_CLI_EMULATOR " '" PADMILL_CLI_PATH
                                "' -q -m byte -b 5A -s 2 -u mbyte - 2>err & echo $! >pid; wait $!; "
                                "echo $? >status; }";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(std::fgetc(pipe), 0x5A) << "the run did not get going";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The shell creates the file empty before echo fills it, so the size is polled, not mere
    // existence.
    while (SizeOf(dir.File("pid")) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(::kill(std::stoi(ReadBytes(dir.File("pid"))), GetParam()), 0);
    // Time for a host on another thread than the writing one to pass the cancel on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string rest;
    char buffer[65536];
    // Reading on is what frees the blocked write and lets the run reach its cancel. It has to come
    // before pclose, which waits for the shell and would otherwise wait on a run that is still
    // stuck.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        rest.append(buffer, n);
    }
    ::pclose(pipe);

    EXPECT_EQ(ReadBytes(dir.File("status")), "130\n");
    EXPECT_EQ(ReadBytes(dir.File("err")), Line(ClosingMessageText(RunOutcome::kCancelled)));
    // One less than a mega block because fgetc already took the first byte.
    EXPECT_EQ(rest.size(), kMegaBlock - 1);
    EXPECT_EQ(rest.find_first_not_of('Z'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(InterruptAndTerminate, StopSignal, ::testing::Values(SIGINT, SIGTERM));

class VerifyStandardInput : public TempDirTest {
protected:
    CliResult Run(const std::vector<std::string>& arguments) {
        ChildSetup setup;
        setup.workingDirectory = dir.Path();
        return RunCli(arguments, setup);
    }
};

// Standard input is read as the one file, and --checksum tells the digest of what was read.
TEST_F(VerifyStandardInput, ReadsStandardInputAndTellsTheChecksumOfWhatWasRead) {
    ASSERT_EQ(Run({"f.txt", "-q", "-r", "-S", "11", "-s", "300000"}).exitCode, 0);
    const std::string sum = "cd '" + dir.Path() + "' && sha256sum f.txt | cut -c1-64";
    FILE* pipe = ::popen(sum.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char digest[65] = {};
    ASSERT_EQ(std::fread(digest, 1, 64, pipe), 64u);
    ::pclose(pipe);
    const std::string command = "cd '" + dir.Path() +
                                "' && " PADMILL_CLI_EMULATOR " '" PADMILL_CLI_PATH
                                "' --verify -r -S 11 -s 300000 --checksum sha256 - < f.txt";
    pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    EXPECT_EQ(::pclose(pipe), 0);
    FileCheck check;
    check.path = "-";
    EXPECT_EQ(out, Line(FileCheckText(check, "-")) + Line(std::string(digest) + "  -"));
}

// A report that can no longer be written ends the check where it failed: after the first file's
// verdict nothing more is read. The second and third files are pipes each holding a read's worth of
// differing bytes, which a read would take away; they are held open for writing, so that opening
// one to read waits for no writer.
TEST_F(VerifyStandardInput, StopsReadingOnceTheReportHasFailed) {
    ASSERT_EQ(Run({"f.bin", "-q", "-n", "3", "-s", "100"}).exitCode, 0);
    constexpr int kReadBytes = 1 << 20;
    const std::string differing(kReadBytes, '\xff');
    std::vector<int> pipes;
    for (const char* name : {"f[1].bin", "f[2].bin"}) {
        ASSERT_EQ(::unlink(dir.File(name).c_str()), 0);
        ASSERT_EQ(::mkfifo(dir.File(name).c_str(), 0600), 0);
        pipes.push_back(::open(dir.File(name).c_str(), O_RDWR | O_NONBLOCK));
        ASSERT_GE(pipes.back(), 0);
        ASSERT_GE(::fcntl(pipes.back(), F_SETPIPE_SZ, kReadBytes), kReadBytes);
        ASSERT_EQ(::write(pipes.back(), differing.data(), differing.size()), kReadBytes);
    }
    ChildSetup setup;
    setup.workingDirectory = dir.Path();
    setup.stdoutClosed = true;
    const CliResult result = RunCli({"--verify", "-n", "3", "-s", "100", "f.bin"}, setup);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, Line(FailureReasonText("-", std::make_error_code(std::errc::bad_file_descriptor))));
    for (const int pipe : pipes) {
        std::string left(kReadBytes, '\0');
        EXPECT_EQ(::read(pipe, left.data(), left.size()), kReadBytes)
            << "a file after the failed report was read";
        ::close(pipe);
    }
}

}  // namespace
}  // namespace padmill::test
