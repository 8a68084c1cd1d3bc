/*
 * Runs the output worker from start to end and checks what the host hears (steps, progress,
 * failure, kept files) against what the files hold afterwards. The table tests write into
 * MemoryFiles, which records each write call and can be told to fail a chosen write, creation or
 * close; tests based on OutputRunTest write into a real temporary directory. A run begun by
 * StartOutputRun or RunToEnd first locks the inputs, while tests that call Execute on a worker
 * themselves skip this and expect no "inputs off". Cancels come from the progress callback, either
 * on the worker's own path or through a gate that holds the worker until the test has cancelled.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "run/OutputRunTest.h"
#include "run/ProgressEstimate.h"
#include "run/StartCommand.h"
#include "run/outputFilesThread.h"
#include "support/MemoryFiles.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace padmill {
namespace {

using test::DirectSupport;
using test::EntryExists;
using test::MemoryFiles;
using test::OutputRunTest;
using test::Progress;
using test::ReadBytes;
using test::TestHost;
using Steps = std::vector<std::string>;
using ProgressSteps = std::vector<Progress>;

constexpr SizeUnit kByte = SizeUnit::kByte;
constexpr SizeUnit kKByte = SizeUnit::kKByte;
constexpr SizeUnit kMByte = SizeUnit::kMByte;
constexpr SizeUnit kGByte = SizeUnit::kGByte;
constexpr ContentMode kText = ContentMode::kText;

// The three lists differ only in the message. Tests that skip the start compare from the second
// entry on, so "inputs off" has to stay first.
const Steps kFinished = {"inputs off", "message created", "names cleared", "inputs on"};
const Steps kCancelled = {"inputs off", "message cancelled", "names cleared", "inputs on"};
const Steps kFailed = {"inputs off", "message failed", "names cleared", "inputs on"};

// done counts from first to last in steps of step, all out of total.
ProgressSteps Counting(int32_t total, int32_t first, int32_t last, int32_t step = 1) {
    ProgressSteps steps;
    // Both ends are included: Counting(4, 1, 4) gives 1, 2, 3 and 4 out of 4, and Counting(10240,
    // 1024, 10240, 1024) gives ten steps. The step must be above zero for the loop to end.
    for (int32_t done = first; done <= last; done += step) {
        steps.push_back({total, done});
    }
    return steps;
}

ProgressSteps Join(std::initializer_list<ProgressSteps> parts) {
    // Repeated steps are kept, since a last block and the full bar after it may report the same
    // pair twice.
    ProgressSteps all;
    for (const ProgressSteps& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The expected sequences open with 0 of 100, whatever the run's real total, which appears from the
// next step on.
const ProgressSteps kZero = {{100, 0}};

struct ProgressCase {
    const char* name;
    int32_t fileCount;
    const char* sizeText;
    SizeUnit unit;
    int16_t kiloSize;
    // 1 stands for fine and 2 for coarse progress, as the cases below pair them.
    uint8_t progressMode;
    ProgressSteps expected;
};

void PrintTo(const ProgressCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

// Fine progress (at most 10 mega blocks in all) counts 1024 a mega block and 1 a kilo block;
// coarse progress counts mega blocks only. Every finished run ends with the full bar.
TEST_P(ProgressTest, ReportsTheExactSequence) {
    const ProgressCase& c = GetParam();
    VelloxCommonInfo info;
    // A kilo size of 1000 changes the bytes in a block but not the progress: a mega block still
    // counts 1024 in fine mode.
    info.SetKiloSize(static_cast<KiloSize>(c.kiloSize));
    TestHost host(info);
    MemoryFiles files;
    test::RunToEnd(info, host, "/run/out.txt", {c.fileCount, c.sizeText, c.unit, kText, {}}, files);
    EXPECT_EQ(host.ProgressSteps(), c.expected);
    EXPECT_EQ(info.GetProgressMode(), c.progressMode);
    EXPECT_EQ(host.Steps(), kFinished);
}

// Ten files of 1 MByte are just ten mega blocks, so progress is fine with a total of 10 * 1024 =
// 10240; 11 MByte is past the limit and counts 11. 12000 KByte is 11 mega blocks (11264 KByte) and
// 736 kilo blocks, in total 747, so the bar jumps from 11 to the end. 1500 KByte gives 1024 for
// the mega block and 476 single steps. A file below one kilo block still counts one, so three
// files of 100 bytes total 3.
INSTANTIATE_TEST_SUITE_P(
    Runs, ProgressTest,
    ::testing::Values(ProgressCase{"TenFilesOfOneMByte", 10, "1", kMByte, 1024, 1,
                                   Join({kZero, Counting(10240, 1024, 10240, 1024), {{10240, 10240}}})},
                      ProgressCase{"TenFilesOfOneMByteKilo1000", 10, "1", kMByte, 1000, 1,
                                   Join({kZero, Counting(10240, 1024, 10240, 1024), {{10240, 10240}}})},
                      ProgressCase{"OneFileOf11MByte", 1, "11", kMByte, 1024, 2,
                                   Join({kZero, Counting(11, 1, 11), {{11, 11}}})},
                      ProgressCase{"TwoFilesOf6MByte", 2, "6", kMByte, 1024, 2,
                                   Join({kZero, Counting(12, 1, 12), {{12, 12}}})},
                      // 11 mega blocks then 736 kilo blocks that report nothing.
                      ProgressCase{"OneFileOf12000KByte", 1, "12000", kKByte, 1024, 2,
                                   Join({kZero, Counting(747, 1, 11), {{747, 747}}})},
                      ProgressCase{"OneFileOf1500KByte", 1, "1500", kKByte, 1024, 1,
                                   Join({kZero, {{1500, 1024}}, Counting(1500, 1025, 1500), {{1500, 1500}}})},
                      // Four kilo blocks, then the rest bytes report the file's end once more.
                      ProgressCase{"OneFileOf5000Bytes", 1, "5000", kByte, 1024, 1,
                                   Join({kZero, Counting(4, 1, 4), {{4, 4}}, {{4, 4}}})},
                      ProgressCase{"ThreeFilesOf100Bytes", 3, "100", kByte, 1024, 1,
                                   Join({kZero, Counting(3, 1, 3), {{3, 3}}})},
                      // Empty files write nothing; the second's start is told all the same.
                      ProgressCase{"BelowOneByte", 2, "5e-1", kByte, 1024, 1,
                                   Join({kZero, {{2, 1}}, {{2, 2}}})}),
    [](const auto& info) { return info.param.name; });

struct BlockCase {
    const char* name;
    const char* sizeText;
    SizeUnit unit;
    int16_t kiloSize;
    // The size of each expected write call in order; an empty list means that the file is created
    // and closed without a write.
    std::vector<size_t> writes;
};

void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class BlockWritesTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockWritesTest, WritesEveryBlockWithOneCall) {
    const BlockCase& c = GetParam();
    VelloxCommonInfo info;
    info.SetKiloSize(static_cast<KiloSize>(c.kiloSize));
    TestHost host(info);
    MemoryFiles files;
    // Binary content has no newline pairs to split, so the calls show the plan of blocks alone.
    test::RunToEnd(info, host, "/run/out.bin", {1, c.sizeText, c.unit, ContentMode::kBinary, {}}, files);
    ASSERT_EQ(files.Files().size(), 1u);
    EXPECT_EQ(files.Files()[0]->writes, c.writes);
    EXPECT_TRUE(files.Files()[0]->closed);
}

// 5000 bytes are four kilo blocks of 1024 and 904 rest bytes; 1049700 bytes are one mega block,
// one kilo block and 100 rest bytes. With a kilo of 1000 a mega block is 1000000 bytes. Half a
// byte rounds down to an empty file.
INSTANTIATE_TEST_SUITE_P(
    Plans, BlockWritesTest,
    ::testing::Values(BlockCase{"Rest", "5000", kByte, 1024, {1024, 1024, 1024, 1024, 904}},
                      BlockCase{"MegaKiloRest", "1049700", kByte, 1024, {1048576, 1024, 100}},
                      BlockCase{"MegaOf1000", "2", kMByte, 1000, {1000000, 1000000}},
                      BlockCase{"KiloOf1000", "2", kKByte, 1000, {1000, 1000}},
                      BlockCase{"NothingBelowOne", "5e-1", kByte, 1024, {}}),
    [](const auto& info) { return info.param.name; });

struct ZeroRunCase {
    const char* name;
    uint8_t code;
    IoMode io;
    size_t allocatable;                   // files whose blocks the file system allocates
    std::vector<bool> allocated;          // for each file of the run
    std::vector<size_t> writesOfTheLast;  // the last file's write calls
};

void PrintTo(const ZeroRunCase& c, std::ostream* out) {
    *out << c.name;
}

class ZeroRunTest : public ::testing::TestWithParam<ZeroRunCase> {};

// A run of zeros has its files allocated until one is refused; from that file on it writes them.
// Asking for a way to the disk, or another byte, writes every file. The bytes are the same.
TEST_P(ZeroRunTest, AllocatesWhereItMayAndWritesTheSameBytesElsewhere) {
    const ZeroRunCase& c = GetParam();
    VelloxCommonInfo info;
    info.SetByteFormatCode(c.code);
    TestHost host(info);
    // Direct writes and allocation are both on offer here, so which one is used depends on the
    // request and not on the file system.
    MemoryFiles files(DirectSupport::kTaken);
    files.AllocateFirst(c.allocatable);
    OutputRequest request{3, "2", kMByte, ContentMode::kByteFormat, {}};
    request.write.io = c.io;
    // With sync on, an allocated file has to be synced and closed just like a written one.
    request.write.sync = true;
    test::RunToEnd(info, host, "/run/out.bin", request, files);
    EXPECT_EQ(host.Steps(), kFinished);
    ASSERT_FALSE(host.ProgressSteps().empty());
    // Three files of two mega blocks make 3 * 2 * 1024 = 6144, and an allocated file must count as
    // much as a written one.
    EXPECT_EQ(host.ProgressSteps().back(), (Progress{6144, 6144}));
    ASSERT_EQ(files.Files().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const test::MemoryFile& file = *files.Files()[i];
        EXPECT_EQ(file.allocated, c.allocated[i]) << i;
        EXPECT_EQ(file.bytes, std::string(2 * 1048576, static_cast<char>(c.code))) << i;
        EXPECT_TRUE(file.synced && file.closed) << i;
    }
    EXPECT_EQ(files.Files()[2]->writes, c.writesOfTheLast);
}

const std::vector<size_t> kTwoMegaBlocks = {1048576, 1048576};

// The Buffered and Direct cases would have all three allocations granted, yet none is asked for,
// because only the automatic way leaves the worker that choice. In RefusedFromTheSecond the first
// file stays allocated while the other two are written in two mega blocks each.
INSTANTIATE_TEST_SUITE_P(
    Zeros, ZeroRunTest,
    ::testing::Values(
        ZeroRunCase{"EveryFileAllocated", 0, IoMode::kAuto, 3, {true, true, true}, {}},
        ZeroRunCase{"RefusedFromTheSecond", 0, IoMode::kAuto, 1, {true, false, false}, kTwoMegaBlocks},
        ZeroRunCase{"NoneAllocated", 0, IoMode::kAuto, 0, {false, false, false}, kTwoMegaBlocks},
        ZeroRunCase{"Buffered", 0, IoMode::kBuffered, 3, {false, false, false}, kTwoMegaBlocks},
        ZeroRunCase{"Direct", 0, IoMode::kDirect, 3, {false, false, false}, kTwoMegaBlocks},
        ZeroRunCase{"AnotherByte", 0x41, IoMode::kAuto, 3, {false, false, false}, kTwoMegaBlocks}),
    [](const auto& info) { return info.param.name; });

// A sparse run of zeros leaves each file a hole, whatever the way to the disk; a file that cannot
// have one is written, as are the rest, and a run of another byte is written whole.
TEST(OutputWorkerTest, SparseZerosAreHolesWhereTheFileSystemHasThem) {
    struct Case {
        uint8_t code;
        // How many files may have a hole; it goes through the same setting as the allocations of
        // the test above.
        size_t holes;
        std::vector<bool> hole;
    };
    for (const Case& c :
         {Case{0, 2, {true, true}}, Case{0, 1, {true, false}}, Case{0x41, 2, {false, false}}}) {
        VelloxCommonInfo info;
        info.SetByteFormatCode(c.code);
        TestHost host(info);
        MemoryFiles files;
        files.AllocateFirst(c.holes);
        OutputRequest request{2, "3", kKByte, ContentMode::kByteFormat, {}};
        // Buffered writing rules out allocation in the test above but does not rule out a hole.
        request.write.io = IoMode::kBuffered;
        request.write.sparse = true;
        test::RunToEnd(info, host, "/run/out.bin", request, files);
        EXPECT_EQ(host.Steps(), kFinished);
        ASSERT_EQ(files.Files().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const test::MemoryFile& file = *files.Files()[i];
            EXPECT_EQ(file.hole, c.hole[i]) << i;
            // A hole reserves no blocks, so it must not count as an allocation.
            EXPECT_FALSE(file.allocated) << i;
            EXPECT_EQ(file.writes.empty(), c.hole[i]) << i;
            // A hole reads back as zeros, so its 3072 bytes match those of a written file.
            EXPECT_EQ(file.bytes, std::string(3072, static_cast<char>(c.code))) << i;
        }
    }
}

// Mode and unit items outside the known ones mean text and GByte.
TEST(OutputWorkerTest, UnknownModeWritesText) {
    VelloxCommonInfo info;
    TestHost host(info);
    MemoryFiles files;
    test::RunToEnd(info, host, "/run/out.txt", {1, "3", kByte, ContentModeOfItem(7), {}}, files);
    ASSERT_EQ(files.Files().size(), 1u);
    // Three bytes are enough to tell text from the other modes: the default pool opens with tab,
    // newline and space.
    EXPECT_EQ(files.Files()[0]->bytes, "\x09\x0A\x20");
}

TEST(OutputWorkerTest, UnknownUnitMeansGByte) {
    VelloxCommonInfo info;
    // The worker is built directly here, so the test puts the names into the record itself.
    info.SetOutputPath("/run/out.txt", 1);
    TestHost host(info);
    MemoryFiles files;
    outputFiles worker({1, "1", SizeUnitOfItem(9), kText, {}}, info, host, files);
    host.onProgress = [&worker](const Progress& progress) {
        // The opening step with 0 done passes, so that one block is written before the cancel;
        // without the cancel the whole gigabyte would pile up in memory.
        if (progress.done > 0) {
            worker.RequestCancel();
            worker.Terminate();
        }
    };
    worker.Execute();
    // The total of 1024 mega blocks proves the unit: one GByte in coarse progress, where the first
    // block counts 1.
    EXPECT_EQ(host.ProgressSteps(), (ProgressSteps{{100, 0}, {1024, 1}}));
}

// The worker makes only sizes the Start check accepts: a caller that skips it gets a failed run
// that names the first file and creates nothing, however the size would overflow a plan (run here
// without the start, which locks the inputs).
TEST(OutputWorkerTest, ASizeBeyondItsUnitsLargestFailsTheRunUnwritten) {
    struct Case {
        const char* sizeText;
        SizeUnit unit;
    };
    // Each unit has its own largest size. 51 GByte, 51201 MByte and 52428801 KByte lie just past
    // 50 GByte, while bytes end at 1073741824, one GByte. 4194304 GByte would be 2^32 mega blocks,
    // one more than a 32-bit count can hold, and 5e9 is already too large for 32 bits as a number.
    for (const Case& c : {Case{"51", kGByte}, Case{"4194304", kGByte}, Case{"5e9", kGByte},
                          Case{"51201", kMByte}, Case{"52428801", kKByte}, Case{"1073741825", kByte}}) {
        VelloxCommonInfo info;
        info.SetOutputPath("/run/out.txt", 2);
        TestHost host(info);
        MemoryFiles files;
        outputFiles worker({2, c.sizeText, c.unit, kText, {}}, info, host, files);
        // Stops a run that begins to write after all, so that a broken check fails the test
        // instead of filling the memory.
        host.onProgress = [&worker](const Progress& progress) {
            if (progress.done > 0) {
                worker.RequestCancel();
                worker.Terminate();
            }
        };
        worker.Execute();
        EXPECT_EQ(host.Steps(), (Steps{"message failed", "names cleared", "inputs on"})) << c.sizeText;
        // No file was tried, so the failure names the first one, with an error of the worker's
        // choice and not one from a system call.
        EXPECT_EQ(host.Failure(),
                  (WriteFailure{"/run/out[0].txt", std::make_error_code(std::errc::file_too_large)}))
            << c.sizeText;
        EXPECT_EQ(files.CreateCalls(), 0u) << c.sizeText;
    }
}

TEST_F(OutputRunTest, FinishedRunLeavesEveryFileComplete) {
    const OutputRequest request = Accept("out.txt", 3, "1", kKByte);
    StartOutputRun(info, host, request).Join();
    for (const char* name : {"out[0].txt", "out[1].txt", "out[2].txt"}) {
        EXPECT_EQ(ReadBytes(dir.File(name)).size(), 1024u) << name;
    }
    EXPECT_EQ(host.Steps(), kFinished);
    EXPECT_EQ(host.ProgressSteps().back(), (Progress{3, 3}));
    // The names are in the record from the accepted request until the run ends; leaving them there
    // would show in this check.
    EXPECT_TRUE(info.GetOutputFileNames().empty());
    EXPECT_EQ(host.KeptFiles(), std::vector<KeptFile>{});  // nothing to tell beyond the message
}

// The host holds the worker at a chosen progress step until the test has pressed Cancel, so the
// stop falls at a known block without any sleep.
class CancelGate {
public:
    // Set this before the run starts, since the callback is called on the worker's thread, and
    // keep the gate alive until the run is joined, since the callback holds a pointer to it.
    void HoldAt(TestHost& host, int32_t done) {
        host.onProgress = [this, done](const Progress& progress) {
            // Other steps go through without a wait. A step that comes again after the release
            // passes at once too, because the flag stays set.
            if (progress.done != done) {
                return;
            }
            std::unique_lock lock(mutex);
            reached = true;
            changed.notify_all();
            // The wait gives up the mutex, so the test can get in to release it. Checking the flag
            // means that a release made before the wait began is not lost.
            changed.wait_for(lock, kBound, [this] { return released; });
        };
    }
    // Returns false when the step does not come in time. The caller still has to cancel, release
    // and join before it acts on that.
    bool WaitUntilReached() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kBound, [this] { return reached; });
    }
    void Release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    // Limits both waits, so that a run which misses the step ends in a failed test and not in a
    // hang.
    static constexpr std::chrono::seconds kBound{30};
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool released = false;
};

TEST_F(OutputRunTest, CancelDuringTheSecondOfThreeFilesKeepsWholeBlocks) {
    const OutputRequest request = Accept("out.txt", 3, "2", kMByte);
    CancelGate gate;
    // Each file counts 2 * 1024 = 2048, so 3072 is the whole first file and half of the second.
    gate.HoldAt(host, 2048 + 1024);  // file 1 has written its first mega block
    WorkerHandle run = StartOutputRun(info, host, request);
    // Kept for later rather than asserted here: a failing assertion would leave the test while the
    // worker is still held at the gate.
    const bool reached = gate.WaitUntilReached();
    run.Cancel();
    // The cancel has to come first, or the worker could write another block before it sees the
    // request.
    gate.Release();
    run.Join();
    ASSERT_TRUE(reached);

    const std::string first = ReadBytes(dir.File("out[0].txt"));
    EXPECT_EQ(first.size(), 2097152u);
    // Each file starts its text afresh, so the cut second file equals the first mega block of the
    // first one.
    EXPECT_EQ(ReadBytes(dir.File("out[1].txt")), first.substr(0, 1048576));
    EXPECT_FALSE(EntryExists(dir.File("out[2].txt")));
    EXPECT_EQ(host.Steps(), kCancelled);
    // A cancelled run does not fill the bar; it stays at the last block written.
    EXPECT_EQ(host.ProgressSteps().back(), (Progress{6144, 3072}));
    // Each entry gives the path, the bytes in the file and whether the file is whole. The third
    // file was not created and so is not listed.
    EXPECT_EQ(host.KeptFiles(), (std::vector<KeptFile>{{dir.File("out[0].txt"), 2097152, true},
                                                       {dir.File("out[1].txt"), 1048576, false}}));
    EXPECT_EQ(host.Failure(), std::nullopt);
}

// Files of zeros are allocated whole, one step each: a cancel keeps the files made before it.
TEST_F(OutputRunTest, CancelAfterTheFirstOfThreeAllocatedFilesKeepsIt) {
    // Accept asks for text, so this test sends its byte format request through the same check
    // itself. It sets no code and so relies on the record's default byte being zero, as the
    // content check below shows.
    const StartDecision decision =
        CheckStartInput(info, {dir.File("z.bin"), "3", "2", kMByte, ContentMode::kByteFormat});
    ASSERT_TRUE(decision.request.has_value());
    CancelGate gate;
    // 2048 is one file of 2 MByte. The gate is reached whether that file is allocated in one step
    // or written in two mega blocks.
    gate.HoldAt(host, 2048);
    WorkerHandle run = StartOutputRun(info, host, *decision.request);
    const bool reached = gate.WaitUntilReached();
    run.Cancel();
    gate.Release();
    run.Join();
    ASSERT_TRUE(reached);

    EXPECT_TRUE(ReadBytes(dir.File("z[0].bin")) == std::string(2097152, '\0'));
    EXPECT_FALSE(EntryExists(dir.File("z[1].bin")));
    EXPECT_EQ(host.Steps(), kCancelled);
    EXPECT_EQ(host.KeptFiles(), (std::vector<KeptFile>{{dir.File("z[0].bin"), 2097152, true}}));
}

TEST_F(OutputRunTest, CancelBeforeTheThreadRunsCreatesNothing) {
    const OutputRequest request = Accept("out.txt", 2, "1", kKByte);
    auto worker = std::make_unique<outputFiles>(request, info, host);
    // The request is made before a handle exists, so the worker has it from its first check on.
    worker->RequestCancel();
    worker->Terminate();
    // The handle takes over the worker, and joining it waits for the run's closing steps.
    WorkerHandle(std::move(worker)).Join();
    EXPECT_FALSE(EntryExists(dir.File("out[0].txt")));
    // The opening step is told even though the run is already cancelled.
    EXPECT_EQ(host.ProgressSteps(), kZero);
    // The start was skipped, so the list begins with the message.
    EXPECT_EQ(host.Steps(), Steps(kCancelled.begin() + 1, kCancelled.end()));
}

TEST_F(OutputRunTest, CancelAfterTheLastBlockStillReportsCancelled) {
    const OutputRequest request = Accept("out.txt", 1, "1", kKByte);
    outputFiles worker(request, info, host);
    // Execute runs on the test's own thread, so this callback is called between the worker's steps
    // and needs no gate.
    host.onProgress = [&worker](const Progress& progress) {
        if (progress.done == 1) {
            worker.RequestCancel();
            worker.Terminate();
        }
    };
    worker.Execute();
    EXPECT_EQ(ReadBytes(dir.File("out.txt")).size(), 1024u);
    EXPECT_EQ(host.Steps(), Steps(kCancelled.begin() + 1, kCancelled.end()));
    // The file is complete, but the cancel still decides the message, and the second 1 of 1 that
    // would close a finished run is absent.
    EXPECT_EQ(host.ProgressSteps(), (ProgressSteps{{100, 0}, {1, 1}}));
}

TEST_F(OutputRunTest, CancelAfterTheRunHasEndedIsHarmless) {
    WorkerHandle run = StartOutputRun(info, host, Accept("out.txt", 1, "1", kByte));
    run.Join();
    run.Cancel();
    EXPECT_EQ(host.Steps(), kFinished);
}

// A file cut short after a call that owed the LF of a CR+LF ends with the CR, and the next file
// starts afresh all the same.
TEST_F(OutputRunTest, CutShortFileEndsWithItsCrAndTheNextRunStartsAfresh) {
    for (CharTableEntry& entry : info.GetCharTable()) {
        // The pool is now newline and A, so with CR+LF the text repeats in rounds of three bytes.
        entry.enabled = entry.code == '\n' || entry.code == 'A';
    }
    info.SetNewlineType(NewlineStyle::kCrLf);
    {
        outputFiles worker(Accept("cut.txt", 1, "2", kKByte), info, host);
        // Calling Execute skips the start, which rebuilds the pool, so the test has to do it for
        // the table change above to count.
        info.RebuildCharPool();
        host.onProgress = [&worker](const Progress& progress) {
            // The file has two kilo blocks; stopping after the first leaves it at 1024 of its 2048
            // bytes.
            if (progress.done == 1) {
                worker.RequestCancel();
                worker.Terminate();
            }
        };
        worker.Execute();
    }
    std::string third;
    // 341 rounds of three bytes are 1023, which leaves one byte of the kilo block for the next
    // pair.
    for (int i = 0; i < 341; ++i) {
        third += "\r\nA";
    }
    // More of the file was planned, so the pair could be split here and its LF owed to the second
    // block, which is not written.
    EXPECT_EQ(ReadBytes(dir.File("cut.txt")), third + "\r");

    // A host of its own keeps the first run's steps and its cancelling callback out of this run.
    TestHost next(info);
    StartOutputRun(info, next, Accept("next.txt", 1, "1024", kByte)).Join();
    // Here the kilo block ends the file, so the pair does not fit into the last byte and A takes
    // its place. The text opens with CR, which shows that the owed LF was not carried over.
    EXPECT_EQ(ReadBytes(dir.File("next.txt")), third + "A");
}

// How far a run that stopped early leaves the random source, which the desktop program carries
// into its next run: past every block the worker wrote or tried to write, never past a block made
// ahead of the stop.
struct RandomAfterStopCase {
    const char* name;
    // Prepares the failure, or is empty for a run without one.
    std::function<void(MemoryFiles&)> fault;
    std::optional<int32_t> cancelAtProgress;
    // Whole mega blocks drawn from the seed before the position where the next run has to go on.
    uint32_t blocksDrawn;
};

void PrintTo(const RandomAfterStopCase& c, std::ostream* out) {
    *out << c.name;
}

class RandomAfterStopTest : public ::testing::TestWithParam<RandomAfterStopCase> {};

// With one thread drawing the blocks and with several sharing each block's draws.
TEST_P(RandomAfterStopTest, NextRunDrawsOnFromTheLastBlockTried) {
    const RandomAfterStopCase& c = GetParam();
    constexpr uint32_t kSeed = 97531;
    for (const uint32_t drawThreads : {1u, 3u}) {
        SCOPED_TRACE(std::to_string(drawThreads) + " drawing threads");
        VelloxCommonInfo info;
        info.SeedRandom(kSeed);
        info.SetRandomWrite(true);
        info.SetOutputPath("/run/out.bin", 2);
        TestHost host(info);
        MemoryFiles files;
        // Calling an empty function would throw, so cases without a fault skip it.
        if (c.fault) {
            c.fault(files);
        }
        // Two files of three mega blocks: progress counts 1024 a block.
        const WriteOptions write{IoMode::kAuto, false, drawThreads};
        outputFiles worker({2, "3", kMByte, ContentMode::kBinary, write}, info, host, files);
        host.onProgress = [&worker, &c](const Progress& progress) {
            // An optional without a value equals no number, so the other cases are not cancelled.
            if (c.cancelAtProgress == progress.done) {
                worker.RequestCancel();
                worker.Terminate();
            }
        };
        worker.Execute();

        // The reference draws the same blocks from the same seed in a plain loop, without a
        // worker, and so ends where the stopped run should stand.
        VelloxCommonInfo reference;
        reference.SeedRandom(kSeed);
        std::vector<uint8_t> block(kBufferSize);
        for (uint32_t i = 0; i < c.blocksDrawn; ++i) {
            reference.FillRandomBytes(block.data(), FileBlock::Mega());
        }
        std::vector<uint8_t> expected(1024);
        std::vector<uint8_t> next(1024);
        reference.FillRandomBytes(expected.data(), FileBlock::Kilo());
        // Both sources now draw one more kilo block. These 1024 bytes agree when both stand at the
        // same place, even if the worker had already made blocks ahead.
        info.FillRandomBytes(next.data(), FileBlock::Kilo());
        EXPECT_TRUE(next == expected) << "the next run does not draw on from block " << c.blocksDrawn;
    }
}

// A finished run draws two files of three blocks, so 6, and progress 2048 means 2. The second
// write fails after 100 bytes, yet its whole block counts as used, which also gives 2. When the
// second file cannot be created, the three blocks of the first have been drawn.
INSTANTIATE_TEST_SUITE_P(
    Stops, RandomAfterStopTest,
    ::testing::Values(RandomAfterStopCase{"Finished", {}, {}, 6},
                      RandomAfterStopCase{"CancelAtAMiddleBlock", {}, 2048, 2},
                      RandomAfterStopCase{"FailedWrite", [](MemoryFiles& f) { f.FailWrite(1, 100); }, {}, 2},
                      RandomAfterStopCase{
                          "FailedCreateOfTheSecondFile", [](MemoryFiles& f) { f.FailCreate(1); }, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Obstacle { kFile, kLinkToFile, kDanglingLink, kDirectory };

class UnopenableFileTest : public OutputRunTest, public ::testing::WithParamInterface<Obstacle> {};

// Something appears at the second name after the check: it is never truncated or followed, and the
// run fails there.
TEST_P(UnopenableFileTest, SecondOfThreeFailsTheRunAndStaysUntouched) {
    namespace fs = std::filesystem;
    // Accepted while the names are still free, so that the run itself and not the check meets the
    // obstacle.
    const OutputRequest request = Accept("out.txt", 3, "1", kKByte);
    const std::string second = dir.File("out[1].txt");
    const std::string target = dir.File("target");
    switch (GetParam()) {
        case Obstacle::kFile:
            test::WriteBytes(second, "keep me");
            break;
        case Obstacle::kLinkToFile:
            test::WriteBytes(target, "keep me");
            // Some systems refuse symbolic links, and the case is then skipped rather than failed.
            if (!test::MakeSymbolicLink(target, second)) {
                GTEST_SKIP() << "no symbolic links on this system";
            }
            break;
        case Obstacle::kDanglingLink:
            // The target is not created here, so a worker that opened through the link would make
            // it appear.
            if (!test::MakeSymbolicLink(target, second)) {
                GTEST_SKIP() << "no symbolic links on this system";
            }
            break;
        case Obstacle::kDirectory:
            fs::create_directory(second);
            break;
    }

    StartOutputRun(info, host, request).Join();

    // The file before the obstacle is complete and the one after it is not made, so the run
    // stopped exactly at the second name.
    EXPECT_EQ(ReadBytes(dir.File("out[0].txt")).size(), 1024u);
    EXPECT_FALSE(EntryExists(dir.File("out[2].txt")));
    switch (GetParam()) {
        case Obstacle::kFile:
            EXPECT_EQ(ReadBytes(second), "keep me");
            break;
        case Obstacle::kLinkToFile:
            // The link must still be a link and its target unchanged: replacing the one or writing
            // through to the other would both lose something of the user's.
            EXPECT_TRUE(fs::is_symlink(second));
            EXPECT_EQ(ReadBytes(target), "keep me");
            break;
        case Obstacle::kDanglingLink:
            EXPECT_TRUE(fs::is_symlink(second));
            EXPECT_FALSE(EntryExists(target));
            break;
        case Obstacle::kDirectory:
            EXPECT_TRUE(fs::is_empty(second));
            break;
    }
    EXPECT_EQ(host.Steps(), kFailed);
    // A link gives "file exists" even when its target is missing, because the name itself is
    // taken.
    const std::errc reason =
        GetParam() == Obstacle::kDirectory ? std::errc::is_a_directory : std::errc::file_exists;
    // The reason is the system's own error (on Windows, its code for "file exists").
    ASSERT_TRUE(host.Failure().has_value());
    EXPECT_EQ(host.Failure()->path, second);
    EXPECT_EQ(host.Failure()->error, reason);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, UnopenableFileTest,
                         ::testing::Values(Obstacle::kFile, Obstacle::kLinkToFile, Obstacle::kDanglingLink,
                                           Obstacle::kDirectory));

struct WriteFailureCase {
    const char* name;
    int32_t fileCount;
    const char* sizeText;
    SizeUnit unit;
    // The write call that fails, counted from 0; the byte count after it is how much of that call
    // is still taken.
    size_t failingWrite;
    size_t accepted;
    ProgressSteps expected;
    // The bytes of the writes before the failure plus those the failing write accepted.
    size_t bytesKept;
};

void PrintTo(const WriteFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteFailureTest : public ::testing::TestWithParam<WriteFailureCase> {};

// A short write fails the run at once: the file keeps what was accepted, no later file is created,
// and only the last kilo block and the rest bytes report progress whether written or not.
TEST_P(WriteFailureTest, StopsAtTheFailedWriteAndKeepsWhatWasWritten) {
    const WriteFailureCase& c = GetParam();
    VelloxCommonInfo info;
    TestHost host(info);
    MemoryFiles files;
    files.FailWrite(c.failingWrite, c.accepted);
    test::RunToEnd(info, host, "/run/out.txt", {c.fileCount, c.sizeText, c.unit, kText, {}}, files);
    EXPECT_EQ(host.ProgressSteps(), c.expected);
    EXPECT_EQ(host.Steps(), kFailed);
    ASSERT_EQ(files.Files().size(), 1u);
    // Counts attempts and not just files, so a try at a second file would show as well.
    EXPECT_EQ(files.CreateCalls(), 1u);
    EXPECT_EQ(files.Files()[0]->bytes.size(), c.bytesKept);
    EXPECT_TRUE(files.Files()[0]->closed);
}

// In the first case one mega block is written and the next takes 1000 bytes, so the file keeps
// 1049576. The second of three kilo blocks takes 10 bytes and reports nothing, which leaves 1024 +
// 10 = 1034. When the third one fails, 3 of 3 is still told with only 2048 bytes kept. For 5000
// bytes, write 4 is the rest after four kilo blocks, and it repeats 4 of 4.
INSTANTIATE_TEST_SUITE_P(
    Failures, WriteFailureTest,
    ::testing::Values(
        WriteFailureCase{"FirstOfTwoInItsSecondMegaBlock",
                         2,
                         "3",
                         kMByte,
                         1,
                         1000,
                         {{100, 0}, {6144, 1024}},
                         1048576 + 1000},
        WriteFailureCase{"FirstMegaBlockFails", 1, "1", kMByte, 0, 0, {{100, 0}}, 0},
        WriteFailureCase{"EarlierKiloBlockReportsNothing", 1, "3", kKByte, 1, 10, {{100, 0}, {3, 1}}, 1034},
        WriteFailureCase{
            "LastKiloBlockStillReports", 1, "3", kKByte, 2, 0, {{100, 0}, {3, 1}, {3, 2}, {3, 3}}, 2048},
        WriteFailureCase{"RestBytesStillReport", 1, "5000", kByte, 4, 0,
                         Join({kZero, Counting(4, 1, 4), {{4, 4}}}), 4096},
        WriteFailureCase{"CoarseMegaBlock", 1, "11", kMByte, 3, 5, Join({kZero, Counting(11, 1, 3)}),
                         3 * 1048576 + 5}),
    [](const auto& info) { return info.param.name; });

// Data that could not be written out at the close is lost: the run has failed.
TEST(OutputWorkerTest, CloseReportingAnErrorFailsTheRun) {
    VelloxCommonInfo info;
    TestHost host(info);
    MemoryFiles files;
    files.FailClose(0);
    test::RunToEnd(info, host, "/run/out.txt", {2, "100", kByte, kText, {}}, files);
    EXPECT_EQ(host.Steps(), kFailed);
    EXPECT_EQ(files.CreateCalls(), 1u);
    // The step for the first file comes before its close, so it is told although the close then
    // fails.
    EXPECT_EQ(host.ProgressSteps(), (ProgressSteps{{100, 0}, {2, 1}}));
}

// The host learns which file failed and why, whichever step failed.
TEST(OutputWorkerTest, TheFailureNamesTheFileAndTheSystemsError) {
    const std::error_code ioError = std::make_error_code(std::errc::io_error);
    // Files of 100 bytes take one write each, so write 1 belongs to the second file, just as
    // creation 2 and close 0 belong to the third and the first.
    const std::vector<std::pair<std::function<void(MemoryFiles&)>, std::string>> cases{
        {[](MemoryFiles& files) { files.FailWrite(1, 0); }, "/run/out[1].txt"},
        {[](MemoryFiles& files) { files.FailCreate(2); }, "/run/out[2].txt"},
        {[](MemoryFiles& files) { files.FailClose(0); }, "/run/out[0].txt"}};
    for (const auto& [makeFail, path] : cases) {
        VelloxCommonInfo info;
        TestHost host(info);
        MemoryFiles files;
        makeFail(files);
        test::RunToEnd(info, host, "/run/out.txt", {3, "100", kByte, kText, {}}, files);
        EXPECT_EQ(host.Steps(), kFailed) << path;
        EXPECT_EQ(host.Failure(), (WriteFailure{path, ioError}));
    }
}

// Until the run ends, its last progress names the file being written: the third of three when
// its creation or its first write fails, also where coarse progress leaves the kilo blocks of the
// files before it untold.
TEST(OutputWorkerTest, TheLastProgressNamesTheFileThatFailed) {
    struct Case {
        const char* name;
        const char* sizeText;
        SizeUnit unit;
        std::function<void(MemoryFiles&)> makeFail;
    };
    // 4100 KByte is four mega blocks and four kilo blocks, so each file takes eight writes and
    // write 16 is the first of the third file. Three such files hold twelve mega blocks, which
    // makes their progress coarse.
    const std::vector<Case> cases{
        {"FineCreate", "100", kByte, [](MemoryFiles& files) { files.FailCreate(2); }},
        {"FineWrite", "100", kByte, [](MemoryFiles& files) { files.FailWrite(2, 0); }},
        {"CoarseCreate", "4100", kKByte, [](MemoryFiles& files) { files.FailCreate(2); }},
        {"CoarseWrite", "4100", kKByte, [](MemoryFiles& files) { files.FailWrite(16, 0); }}};
    for (const Case& c : cases) {
        VelloxCommonInfo info;
        TestHost host(info);
        MemoryFiles files;
        c.makeFail(files);
        test::RunToEnd(info, host, "/run/out.txt", {3, c.sizeText, c.unit, kText, {}}, files);
        EXPECT_EQ(host.Steps(), kFailed) << c.name;
        const Progress last = host.ProgressSteps().back();
        // The helper counts files from 1, so 3 is the last of the three. The position comes from
        // the total and the done count alone, which is why a file's start has to be told even when
        // its predecessor's kilo blocks were not.
        EXPECT_EQ(FileBeingWritten(last.total, last.done, 3), 3) << c.name;
    }
}

struct KeptFilesCase {
    const char* name;
    std::function<void(MemoryFiles&)> makeFail;
    // In the order the files were made; empty when the first could not be created.
    std::vector<KeptFile> kept;
};

void PrintTo(const KeptFilesCase& c, std::ostream* out) {
    *out << c.name;
}

class KeptFilesTest : public ::testing::TestWithParam<KeptFilesCase> {};

// A failed run tells which files it leaves and how far each got: the bytes the file system
// accepted, and whether the file is whole.
TEST_P(KeptFilesTest, FailedRunReportsEveryFileItMade) {
    VelloxCommonInfo info;
    TestHost host(info);
    MemoryFiles files;
    GetParam().makeFail(files);
    test::RunToEnd(info, host, "/run/out.txt", {3, "100", kByte, kText, {}}, files);
    EXPECT_EQ(host.Steps(), kFailed);
    EXPECT_EQ(host.KeptFiles(), GetParam().kept);
}

// A file that was created but got no bytes is listed with 0, while one whose creation failed is
// not listed at all. After a failed close the 100 accepted bytes are still given, but the file
// does not count as whole and the fourth value marks the loss.
INSTANTIATE_TEST_SUITE_P(
    Failures, KeptFilesTest,
    ::testing::Values(KeptFilesCase{"ShortWriteInTheSecond",
                                    [](MemoryFiles& files) { files.FailWrite(1, 60); },
                                    {{"/run/out[0].txt", 100, true}, {"/run/out[1].txt", 60, false}}},
                      KeptFilesCase{"NothingWrittenToTheSecond",
                                    [](MemoryFiles& files) { files.FailWrite(1, 0); },
                                    {{"/run/out[0].txt", 100, true}, {"/run/out[1].txt", 0, false}}},
                      KeptFilesCase{"ThirdNotCreated",
                                    [](MemoryFiles& files) { files.FailCreate(2); },
                                    {{"/run/out[0].txt", 100, true}, {"/run/out[1].txt", 100, true}}},
                      KeptFilesCase{"FirstNotCreated", [](MemoryFiles& files) { files.FailCreate(0); }, {}},
                      KeptFilesCase{"CloseLosesTheFirst",
                                    [](MemoryFiles& files) { files.FailClose(0); },
                                    {{"/run/out[0].txt", 100, false, true}}}),
    [](const auto& info) { return info.param.name; });

TEST(OutputWorkerTest, CloseOfTheLastFileFailingStillFailsTheRun) {
    VelloxCommonInfo info;
    TestHost host(info);
    MemoryFiles files;
    files.FailClose(1);
    test::RunToEnd(info, host, "/run/out.txt", {2, "100", kByte, kText, {}}, files);
    EXPECT_EQ(host.Steps(), kFailed);
    // The bar was already full when the close failed, so full progress alone does not mean that
    // the run succeeded.
    EXPECT_EQ(host.ProgressSteps().back(), (Progress{2, 2}));
}

TEST_F(OutputRunTest, StartingLocksTheInputsOnTheCallersThreadWithTheRebuiltPool) {
    const OutputRequest request = Accept("out.txt", 1, "4", kByte);
    // The table changes after the request was accepted, so the text can only be right if the start
    // builds the pool anew.
    for (CharTableEntry& entry : info.GetCharTable()) {
        entry.enabled = entry.code == 'x' || entry.code == 'y';
    }
    StartOutputRun(info, host, request).Join();
    // Locking on the caller's thread means that the inputs are off before StartOutputRun returns.
    EXPECT_EQ(host.LockingThread(), std::this_thread::get_id());
    EXPECT_EQ(ReadBytes(dir.File("out.txt")), "xyxy");
    EXPECT_EQ(host.Steps(), kFinished);
}

}  // namespace
}  // namespace padmill
