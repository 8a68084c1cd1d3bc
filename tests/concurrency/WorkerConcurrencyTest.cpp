// The worker's thread against the host's: the stop request, the host calls, the self-deleting
// worker and its handle, and Cancel pressed at any moment of a run, the last one included. Built
// with ThreadSanitizer these runs also prove the two threads share nothing unguarded.
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "run/StartCommand.h"
#include "run/outputFilesThread.h"
#include "support/MemoryFiles.h"
#include "support/TestHost.h"

namespace padmill::test {
namespace {

// Where every run of these tests puts its files (in memory).
const std::string kRunPath = "/out/run.dat";

// A short run: 64 kilo blocks in one file, so there are many moments between blocks.
const OutputRequest kShortRun{1, "64", SizeUnit::kKByte, ContentMode::kBinary, {}};

// A record and a host for one run, set up the way the Start command leaves them.
struct RunSetup {
    explicit RunSetup(const OutputRequest& request = kShortRun) : host(info) {
        info.SeedRandom(7);
        info.SetOutputPath(kRunPath, request.fileCount);
    }
    VelloxCommonInfo info;
    TestHost host;
    MemoryFiles files;
};

bool EndedWith(const std::vector<std::string>& steps, RunOutcome outcome) {
    const std::vector<std::string> expected{"inputs off", ClosingStep(outcome), "names cleared", "inputs on"};
    return steps == expected;
}

// Busy-waits a number of scheduler turns: a random moment without sleeping.
void YieldTimes(unsigned turns) {
    for (unsigned i = 0; i < turns; ++i) {
        std::this_thread::yield();
    }
}

TEST(WorkerThreads, CancelAtRandomMomentsEndsEveryRunWithOneMessageAndTheUnlock) {
    std::mt19937 random(2026);
    for (int run = 0; run < 150; ++run) {
        RunSetup setup;
        WorkerHandle handle = StartOutputRun(setup.info, setup.host, kShortRun, setup.files);
        YieldTimes(random() % 400);
        handle.Cancel();
        handle.Join();

        const std::vector<std::string> steps = setup.host.Steps();
        ASSERT_TRUE(EndedWith(steps, RunOutcome::kCancelled) || EndedWith(steps, RunOutcome::kCreated))
            << "run " << run;
        ASSERT_LE(setup.files.Files().size(), 1u);
        const size_t written = setup.files.Files().empty() ? 0 : setup.files.Files()[0]->bytes.size();
        ASSERT_EQ(written % 1024, 0u) << "the stop comes between blocks only";
        if (EndedWith(steps, RunOutcome::kCreated)) {
            ASSERT_EQ(written, 64 * 1024u) << "run " << run;
        }
    }
}

TEST(WorkerThreads, CancelRacingTheEndOfTheRunIsHarmless) {
    for (int run = 0; run < 150; ++run) {
        RunSetup setup;
        std::atomic<bool> lastBlockWritten{false};
        setup.host.onProgress = [&](const Progress& progress) {
            lastBlockWritten = lastBlockWritten || (progress.done == progress.total && progress.done > 0);
        };
        WorkerHandle handle = StartOutputRun(setup.info, setup.host, kShortRun, setup.files);
        // Cancel keeps being pressed while the worker closes the run and deletes itself.
        for (bool unlocked = false; !unlocked;) {
            if (lastBlockWritten) {
                handle.Cancel();
            }
            const std::vector<std::string> steps = setup.host.Steps();
            unlocked = !steps.empty() && steps.back() == "inputs on";
        }
        handle.Cancel();
        handle.Join();
        handle.Cancel();
        const std::vector<std::string> steps = setup.host.Steps();
        ASSERT_TRUE(EndedWith(steps, RunOutcome::kCancelled) || EndedWith(steps, RunOutcome::kCreated))
            << "run " << run;
        ASSERT_EQ(setup.files.Files()[0]->bytes.size(), 64 * 1024u);
    }
}

// The host presses Cancel while the worker writes the last block and the generator has ended.
TEST(WorkerThreads, CancelRacingTheLastWriteKeepsEveryBlock) {
    for (int run = 0; run < 100; ++run) {
        RunSetup setup;
        std::atomic<bool> lastWriteStarted{false};
        setup.files.beforeWrite = [&](size_t writeNumber) {
            if (writeNumber == 63) {
                lastWriteStarted = true;
            }
        };
        WorkerHandle handle = StartOutputRun(setup.info, setup.host, kShortRun, setup.files);
        while (!lastWriteStarted) {
            std::this_thread::yield();
        }
        handle.Cancel();
        handle.Join();
        const std::vector<std::string> steps = setup.host.Steps();
        ASSERT_TRUE(EndedWith(steps, RunOutcome::kCancelled) || EndedWith(steps, RunOutcome::kCreated))
            << "run " << run;
        ASSERT_EQ(setup.files.Files()[0]->bytes.size(), 64 * 1024u) << "run " << run;
    }
}

// A write fails while the generator fills the blocks after it: the run fails with what was
// written, and the next run on the same record starts its content afresh.
TEST(WorkerThreads, FailedWriteWhileTheNextBlockIsGenerated) {
    const OutputRequest sixMegaBlocks{2, "6", SizeUnit::kMByte, ContentMode::kText, {}};
    RunSetup faultless(sixMegaBlocks);
    StartOutputRun(faultless.info, faultless.host, sixMegaBlocks, faultless.files).Join();
    const std::string reference = faultless.files.Files()[0]->bytes;
    for (size_t failing = 0; failing < 6; ++failing) {
        RunSetup setup(sixMegaBlocks);
        setup.files.FailWrite(failing, 1000);
        StartOutputRun(setup.info, setup.host, sixMegaBlocks, setup.files).Join();
        ASSERT_TRUE(EndedWith(setup.host.Steps(), RunOutcome::kFailed)) << "write " << failing;
        ASSERT_EQ(setup.files.Files().size(), 1u) << "no later file is made";
        ASSERT_TRUE(setup.files.Files()[0]->bytes == reference.substr(0, failing * 1048576 + 1000))
            << "write " << failing;

        test::MemoryFiles again;
        setup.info.SetOutputPath(kRunPath, sixMegaBlocks.fileCount);
        StartOutputRun(setup.info, setup.host, sixMegaBlocks, again).Join();
        ASSERT_TRUE(again.Files()[0]->bytes == reference) << "after write " << failing;
    }
}

// Threads sharing each block's draws, with Cancel and failed writes racing them: what a run keeps
// is what one drawing thread writes.
TEST(WorkerThreads, SharedDrawsRacingCancelAndFailedWritesWriteWhatOneThreadWrites) {
    const OutputRequest oneThread{1, "4", SizeUnit::kMByte, ContentMode::kBinary,
                                  WriteOptions{IoMode::kAuto, false, 1}};
    OutputRequest threeThreads = oneThread;
    threeThreads.write.drawThreads = 3;
    RunSetup faultless(oneThread);
    faultless.info.SetRandomWrite(true);
    StartOutputRun(faultless.info, faultless.host, oneThread, faultless.files).Join();
    const std::string reference = faultless.files.Files()[0]->bytes;
    std::mt19937 random(2612);
    for (int run = 0; run < 40; ++run) {
        RunSetup setup(threeThreads);
        setup.info.SetRandomWrite(true);
        if (run % 2 == 1) {
            setup.files.FailWrite(random() % 4, 1000);
        }
        WorkerHandle handle = StartOutputRun(setup.info, setup.host, threeThreads, setup.files);
        YieldTimes(random() % 3000);
        handle.Cancel();
        handle.Join();
        const std::string written =
            setup.files.Files().empty() ? std::string() : setup.files.Files()[0]->bytes;
        ASSERT_TRUE(written == reference.substr(0, written.size())) << "run " << run;
    }
}

TEST(WorkerThreads, CancelBeforeTheThreadGetsGoingStillCancels) {
    RunSetup setup;
    auto worker = std::make_unique<outputFiles>(kShortRun, setup.info, setup.host, setup.files);
    worker->RequestCancel();
    worker->Terminate();
    WorkerHandle(std::move(worker)).Join();
    const std::vector<std::string> expected{ClosingStep(RunOutcome::kCancelled), "names cleared",
                                            "inputs on"};
    EXPECT_EQ(setup.host.Steps(), expected);
    EXPECT_TRUE(setup.files.Files().empty()) << "a run stopped before its first file creates none";
}

TEST(WorkerThreads, HostCallsComeFromTheWorkersThreadInOrder) {
    RunSetup setup;
    std::atomic<int> callsOffTheWorkersThread{0};
    std::thread::id hostThread = std::this_thread::get_id();
    setup.host.onProgress = [&](const Progress&) {
        callsOffTheWorkersThread += std::this_thread::get_id() == hostThread;
    };
    StartOutputRun(setup.info, setup.host, kShortRun, setup.files).Join();
    EXPECT_EQ(callsOffTheWorkersThread, 0);
    EXPECT_EQ(setup.host.LockingThread(), hostThread) << "the inputs are locked by the Start command itself";
    EXPECT_TRUE(EndedWith(setup.host.Steps(), RunOutcome::kCreated));
    EXPECT_TRUE(setup.info.GetOutputFileNames().empty());
}

TEST(WorkerHandles, MoveAssignmentWaitsForTheRunItReplaces) {
    RunSetup first;
    RunSetup second;
    WorkerHandle handle = StartOutputRun(first.info, first.host, kShortRun, first.files);
    handle = StartOutputRun(second.info, second.host, kShortRun, second.files);
    EXPECT_EQ(first.host.Steps().back(), "inputs on") << "the replaced run has ended";

    handle.Cancel();
    handle.Join();
    const std::vector<std::string> steps = second.host.Steps();
    EXPECT_TRUE(EndedWith(steps, RunOutcome::kCancelled) || EndedWith(steps, RunOutcome::kCreated));
    EXPECT_TRUE(EndedWith(first.host.Steps(), RunOutcome::kCreated)) << "Cancel reached the replaced run";
}

TEST(WorkerHandles, MovedFromHandleIsEmptyAndMovedToOneReachesTheRun) {
    RunSetup setup;
    WorkerHandle source = StartOutputRun(setup.info, setup.host, kShortRun, setup.files);
    WorkerHandle target(std::move(source));
    source.Cancel();
    source.Join();
    WorkerHandle empty;
    empty = std::move(target);
    empty.Join();
    empty.Cancel();
    EXPECT_TRUE(EndedWith(setup.host.Steps(), RunOutcome::kCreated))
        << "Cancel on the moved-from handle did nothing";
}

}  // namespace
}  // namespace padmill::test
