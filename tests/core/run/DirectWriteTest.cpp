// Writing around the page cache: the same bytes as through it, whatever the tail, and the quiet
// way back into the cache where the file system refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "run/StartCommand.h"
#include "run/outputFilesThread.h"
#include "support/MemoryFiles.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace padmill {
namespace {

using test::DirectSupport;
using test::MemoryFiles;
using test::ReadBytes;
using test::TempDir;
using test::TestHost;

constexpr uint32_t kMega = 1048576;
// The message comes before the names are cleared, and the inputs open again last. A refused or
// repeated direct write must still give this list, since it is no failure of the run.
const std::vector<std::string> kFinished = {"inputs off", "message created", "names cleared", "inputs on"};
const std::vector<std::string> kFailed = {"inputs off", "message failed", "names cleared", "inputs on"};

struct Content {
    const char* name;
    ContentMode mode;
    bool randomWrite;
};

// The tests through the file seam take the third entry by its position, so an entry added before
// it would change their content. Byte format has no random twin because it draws nothing.
const Content kContents[] = {{"SequentialText", ContentMode::kText, false},
                             {"RandomText", ContentMode::kText, true},
                             {"CountingBytes", ContentMode::kBinary, false},
                             {"RandomBytes", ContentMode::kBinary, true},
                             {"ByteFormat", ContentMode::kByteFormat, false}};

// File sizes in bytes that end on awkward tails.
const uint32_t kSizes[] = {1, 511, 4097, kMega + 1, 3 * kMega + 5000};

// One seeded run of count files of size bytes into directory; returns the host's steps.
std::vector<std::string> RunInto(const std::string& directory, const Content& content, uint32_t size,
                                 int32_t count, WriteOptions write, FileCreator& files = DiskFiles()) {
    // A fresh record with the same seed for each run makes random content repeatable, so that two
    // runs differ only in their write options.
    VelloxCommonInfo info;
    info.SeedRandom(4242);
    info.SetRandomWrite(content.randomWrite);
    const OutputRequest request{count, std::to_string(size), SizeUnit::kByte, content.mode, write};
    TestHost host(info);
    test::RunToEnd(info, host, directory + "/out.dat", request, files);
    return host.Steps();
}

std::vector<std::string> ReadAll(const TempDir& dir, int32_t count) {
    std::vector<std::string> contents;
    for (int32_t i = 0; i < count; ++i) {
        // A single file keeps the plain name out.dat, while three files are called out[0].dat,
        // out[1].dat and out[2].dat.
        contents.push_back(
            ReadBytes(dir.File(count == 1 ? "out.dat" : "out[" + std::to_string(i) + "].dat")));
    }
    return contents;
}

// Five contents, five sizes and two file counts make 50 cases, each of them a pair of runs.
class DirectAndBuffered : public ::testing::TestWithParam<std::tuple<Content, uint32_t, int32_t>> {};

// On the disk the tests run on (which takes direct I/O where it can), with --sync as well.
TEST_P(DirectAndBuffered, WriteTheSameBytes) {
    const auto [content, size, count] = GetParam();
    // The two runs use the same file names, so each needs a directory of its own.
    TempDir buffered;
    TempDir direct;
    ASSERT_EQ(RunInto(buffered.Path(), content, size, count, {IoMode::kBuffered, false}), kFinished);
    ASSERT_EQ(RunInto(direct.Path(), content, size, count, {IoMode::kDirect, true}), kFinished);
    const std::vector<std::string> expected = ReadAll(buffered, count);
    const std::vector<std::string> written = ReadAll(direct, count);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(written[i].size(), size) << "file " << i;
        // Comparing to a plain true or false keeps a mismatch from printing megabytes of content;
        // the size check before it tells a wrong length from wrong bytes.
        EXPECT_TRUE(written[i] == expected[i]) << "file " << i << " differs from the buffered run's";
    }
}

// The three values join into a name such as RandomBytes_3150728_3Files, where 3150728 is three
// mega blocks and 5000 bytes.
INSTANTIATE_TEST_SUITE_P(DirectWrite, DirectAndBuffered,
                         ::testing::Combine(::testing::ValuesIn(kContents), ::testing::ValuesIn(kSizes),
                                            ::testing::Values(1, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "_" +
                                    std::to_string(std::get<2>(info.param)) + "Files";
                         });

const Content kCounting = kContents[2];

// Which of a file's writes went around the cache, through the file seam.
struct SeamCase {
    const char* name;
    DirectSupport support;
    IoMode io;
    uint32_t size;
    // The size of each write call in order, a failed one included; the list below holds one flag
    // for each of these calls.
    std::vector<size_t> writes;
    std::vector<bool> direct;
};

void PrintTo(const SeamCase& c, std::ostream* out) {
    *out << c.name;
}

// 2 * kMega + 1025 bytes split into two mega blocks, a kilo block of 1024 and one rest byte, and
// just the mega blocks go direct. After a failed direct write the same block is written again
// through the cache, and the next block does not try direct any more, hence three calls for two
// blocks.
const SeamCase kSeamCases[] = {
    {"MegaBlocksDirectTailThroughTheCache",
     DirectSupport::kTaken,
     IoMode::kDirect,
     2 * kMega + 1025,
     {kMega, kMega, 1024, 1},
     {true, true, false, false}},
    {"RefusedGoesThroughTheCache",
     DirectSupport::kRefused,
     IoMode::kDirect,
     2 * kMega,
     {kMega, kMega},
     {false, false}},
    {"FailedDirectWriteIsMadeAgainThroughTheCache",
     DirectSupport::kFailsWrites,
     IoMode::kDirect,
     2 * kMega,
     {kMega, kMega, kMega},
     {true, false, false}},
    {"BufferedNeverTriesDirect",
     DirectSupport::kTaken,
     IoMode::kBuffered,
     2 * kMega,
     {kMega, kMega},
     {false, false}},
    {"AutoLeavesASmallRunInTheCache",
     DirectSupport::kTaken,
     IoMode::kAuto,
     2 * kMega,
     {kMega, kMega},
     {false, false}},
};

class DirectThroughTheSeam : public ::testing::TestWithParam<SeamCase> {};

TEST_P(DirectThroughTheSeam, WritesTheSameBytesWithoutAWord) {
    const SeamCase& c = GetParam();
    MemoryFiles files(c.support);
    ASSERT_EQ(RunInto("/out", kCounting, c.size, 1, {c.io, false}, files), kFinished);
    // The reference run writes the same content through the cache into a file set of its own,
    // which gives the bytes to compare with.
    MemoryFiles reference;
    RunInto("/out", kCounting, c.size, 1, {IoMode::kBuffered, false}, reference);

    ASSERT_EQ(files.Files().size(), 1u);
    const test::MemoryFile& file = *files.Files()[0];
    EXPECT_EQ(file.writes, c.writes);
    EXPECT_EQ(file.direct, c.direct);
    EXPECT_TRUE(file.bytes == reference.Files()[0]->bytes);
}

INSTANTIATE_TEST_SUITE_P(DirectWrite, DirectThroughTheSeam, ::testing::ValuesIn(kSeamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where --io auto leaves the page cache: a run whose files together pass 1 GiB. Each run is
// cancelled during its first write, so only that block is kept.
struct AutoCase {
    const char* name;
    int32_t fileCount;
    const char* sizeText;
    SizeUnit unit;
    bool direct;
};

void PrintTo(const AutoCase& c, std::ostream* out) {
    *out << c.name;
}

// The limit itself still counts as small: 1048577 KByte is one KByte past it, and two files of 512
// MByte meet it exactly. Two files of 524289 KByte make 1048578 KByte together, though each alone
// is far below the limit.
const AutoCase kAutoCases[] = {
    {"OneGibibyteStaysInTheCache", 1, "1", SizeUnit::kGByte, false},
    {"OneKibibyteMoreGoesAround", 1, "1048577", SizeUnit::kKByte, true},
    {"TwoFilesOfHalfAGibibyteStayInTheCache", 2, "512", SizeUnit::kMByte, false},
    {"TwoFilesTogetherPastAGibibyteGoAround", 2, "524289", SizeUnit::kKByte, true},
};

class AutoIo : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoIo, GoesAroundTheCacheOnlyPastAGibibyte) {
    const AutoCase& c = GetParam();
    VelloxCommonInfo info;
    TestHost host(info);
    MemoryFiles files(DirectSupport::kTaken);
    // The two promises form a handshake: the worker tells that its first write has begun, then
    // waits there until the test has cancelled.
    std::promise<void> writing;
    std::promise<void> cancelled;
    // A shared future can be copied, so the callback below holds its own instead of a reference.
    std::shared_future<void> cancelledSeen = cancelled.get_future().share();
    files.beforeWrite = [&writing, cancelledSeen](size_t writeNumber) {
        // Later writes must pass by, because setting a promise a second time throws.
        if (writeNumber == 0) {
            writing.set_value();
            cancelledSeen.wait();
        }
    };
    const OutputRequest request{
        c.fileCount, c.sizeText, c.unit, ContentMode::kBinary, {IoMode::kAuto, false}};
    // StartOutputRun takes no path, so the names have to be in the record before it is called.
    info.SetOutputPath("/out/out.dat", request.fileCount);
    WorkerHandle run = StartOutputRun(info, host, request, files);
    writing.get_future().wait();
    run.Cancel();
    // Released only after the cancel, so the worker finds the request as soon as the first block
    // is written and starts no second one.
    cancelled.set_value();
    run.Join();

    EXPECT_EQ(host.Steps(),
              std::vector<std::string>({"inputs off", "message cancelled", "names cleared", "inputs on"}));
    // Also in the cases of two files the second is not created.
    ASSERT_EQ(files.Files().size(), 1u);
    const test::MemoryFile& first = *files.Files()[0];
    ASSERT_EQ(first.writes, std::vector<size_t>{kMega});
    EXPECT_EQ(first.direct, std::vector<bool>{c.direct});
}

INSTANTIATE_TEST_SUITE_P(DirectWrite, AutoIo, ::testing::ValuesIn(kAutoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A failing fsync fails the run like a failing write: the file stays, no later file is made.
TEST(SyncedRun, FailedSyncFailsTheRunAndKeepsTheFile) {
    MemoryFiles files;
    files.FailSync(0);
    EXPECT_EQ(RunInto("/out", kCounting, 5000, 3, {IoMode::kBuffered, true}, files), kFailed);
    ASSERT_EQ(files.Files().size(), 1u);
    EXPECT_EQ(files.Files()[0]->bytes.size(), 5000u);
    // The flag is set although the sync failed, so it tells that a sync was asked for and not that
    // it succeeded.
    EXPECT_TRUE(files.Files()[0]->synced);
    EXPECT_TRUE(files.Files()[0]->closed);
}

TEST(SyncedRun, EveryFileIsSyncedOnlyWhenAsked) {
    // Both settings run over three files, so a sync of just the first or the last file would show.
    for (const bool sync : {false, true}) {
        MemoryFiles files;
        EXPECT_EQ(RunInto("/out", kCounting, 5000, 3, {IoMode::kAuto, sync}, files), kFinished);
        ASSERT_EQ(files.Files().size(), 3u);
        for (const auto& file : files.Files()) {
            EXPECT_EQ(file->synced, sync) << file->path;
        }
    }
}

}  // namespace
}  // namespace padmill
