// Cancel pressed while the progress of a chosen block of the last file is on screen: the run stops
// after that block, keeps it on disk and reports the cancel, even after the very last block.
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "FaultRun.h"
#include "run/StartCommand.h"
#include "run/outputFilesThread.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace padmill::test {
namespace {

// Two files of 3 mega blocks of random text: progress in 1024 units a block, 3072 a file.
const RunRequest kRequest{2, "3", SizeUnit::kMByte, ContentMode::kText, true};
constexpr int32_t kUnitsPerFile = 3 * 1024;

struct CancelPoint {
    const char* name;
    uint32_t blocksWritten;  // of the last file, when Cancel is pressed
};

void PrintTo(const CancelPoint& point, std::ostream* out) {
    *out << point.name;
}

class CancelInLastFile : public ::testing::TestWithParam<std::tuple<CancelPoint, IoMode>> {};

// Through the page cache and around it: the blocks generated ahead of the stop are never written.
TEST_P(CancelInLastFile, KeepsTheWholeBlocksWrittenAndReportsTheCancel) {
    const auto [point, io] = GetParam();
    const uint32_t blocks = point.blocksWritten;
    TempDir dir;
    WriteBytes(dir.File("bystander"), "left alone");
    VelloxCommonInfo info;
    Configure(info, kRequest);
    const StartDecision decision = CheckStartInput(
        info, {OutputPathIn(dir.Path()), "2", kRequest.sizeText, kRequest.sizeUnit, kRequest.mode});
    ASSERT_TRUE(decision.request);

    OutputRequest accepted = *decision.request;
    accepted.write.io = io;
    TestHost host(info);
    Rendezvous cancelPressed;
    host.onProgress = [&](const Progress& progress) {
        if (progress.done == kUnitsPerFile + static_cast<int32_t>(1024 * blocks)) {
            cancelPressed.Arrive();
        }
    };
    WorkerHandle run = StartOutputRun(info, host, accepted);
    const bool arrived = cancelPressed.WaitForArrival();
    if (arrived) {
        run.Cancel();
    }
    cancelPressed.Release();
    run.Join();
    ASSERT_TRUE(arrived) << "the worker never reported that block";

    EXPECT_EQ(host.Steps(), StepsEndingWith(RunOutcome::kCancelled));
    EXPECT_EQ(host.ProgressSteps().back(),
              (Progress{2 * kUnitsPerFile, kUnitsPerFile + int32_t(1024 * blocks)}))
        << "no progress after the stop, and no 100%";
    const std::vector<std::string> reference = ReferenceContents(kRequest);
    const std::map<std::string, std::string> expected{
        {"bystander", "left alone"},
        {"dummy[0].dat", reference[0]},
        {"dummy[1].dat", reference[1].substr(0, uint64_t{blocks} * kMegaBlock)}};
    EXPECT_TRUE(Snapshot(dir.Path()) == expected) << "the files on disk differ from the faultless run's";
}

INSTANTIATE_TEST_SUITE_P(Faults, CancelInLastFile,
                         ::testing::Combine(::testing::Values(CancelPoint{"FirstBlock", 1},
                                                              CancelPoint{"MiddleBlock", 2},
                                                              CancelPoint{"LastBlock", 3}),
                                            ::testing::Values(IoMode::kBuffered, IoMode::kDirect)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    IoName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace padmill::test
