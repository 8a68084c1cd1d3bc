// A disk that fills up during a run, on a real file system: a small tmpfs (needs the right to
// mount) or, without it, a file size limit. The failed write leaves exactly what reached the disk.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FaultRun.h"
#include "run/outputFilesThread.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

// Two files of 2 mega blocks each.
constexpr uint64_t kFileBytes = 2 * kMegaBlock;
const std::string kBystander(4096, 'b');

enum class Limit { kTmpfs, kFileSize };

// Where the disk runs out, counted from the start of the run's output.
struct Position {
    const char* name;
    uint64_t offsetInBlock;
};

struct Content {
    const char* name;
    ContentMode mode;
    bool randomWrite;
};

void PrintTo(Limit limit, std::ostream* out) {
    *out << (limit == Limit::kTmpfs ? "tmpfs" : "file size limit");
}
void PrintTo(const Position& position, std::ostream* out) {
    *out << position.name;
}
void PrintTo(const Content& content, std::ostream* out) {
    *out << content.name;
}

// What a run in a child process left: the host's steps, then every entry of the directory.
struct ChildOutcome {
    std::vector<std::string> steps;
    std::map<std::string, std::string> entries;
    std::string failure;
};

void WriteText(int fd, const std::string& text) {
    const uint64_t size = text.size();
    size_t done = 0;
    const std::string record = std::string(reinterpret_cast<const char*>(&size), sizeof size) + text;
    while (done < record.size()) {
        const ssize_t written = ::write(fd, record.data() + done, record.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<size_t>(written);
    }
}

bool ReadText(FILE* in, std::string& text) {
    uint64_t size = 0;
    if (std::fread(&size, sizeof size, 1, in) != 1) {
        return false;
    }
    text.resize(size);
    return size == 0 || std::fread(text.data(), 1, size, in) == size;
}

bool LimitFileSize(uint64_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG instead of killing
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The child: limits the disk, puts the bystander file there, runs the request, reports.
void RunInChild(int out, Limit limit, uint64_t bytes, const std::string& directory,
                const RunRequest& request) {
    const bool limited = limit == Limit::kTmpfs ? MountTmpfs(directory, bytes) : LimitFileSize(bytes);
    if (!limited) {
        WriteText(out, "cannot limit the disk");
        return;
    }
    WriteText(out, "");
    WriteBytes(directory + "/bystander", kBystander);
    const std::vector<std::string> steps = RunChecked(directory, request);
    WriteText(out, std::to_string(steps.size()));
    for (const std::string& step : steps) {
        WriteText(out, step);
    }
    for (const auto& [name, bytesOnDisk] : Snapshot(directory)) {
        WriteText(out, name);
        WriteText(out, bytesOnDisk);
    }
}

ChildOutcome RunLimited(Limit limit, uint64_t bytes, const std::string& directory,
                        const RunRequest& request) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ChildOutcome noPipe;
        noPipe.failure = "no pipe";
        return noPipe;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        RunInChild(pipeEnds[1], limit, bytes, directory, request);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    ChildOutcome outcome;
    FILE* in = ::fdopen(pipeEnds[0], "rb");
    std::string count;
    if (!ReadText(in, outcome.failure) || !outcome.failure.empty() || !ReadText(in, count)) {
        outcome.failure = outcome.failure.empty() ? "the child ended early" : outcome.failure;
    } else {
        outcome.steps.resize(std::stoul(count));
        for (std::string& step : outcome.steps) {
            ReadText(in, step);
        }
        for (std::string name, bytesOnDisk; ReadText(in, name) && ReadText(in, bytesOnDisk);) {
            outcome.entries[name] = bytesOnDisk;
        }
    }
    std::fclose(in);
    int status = 0;
    ::waitpid(child, &status, 0);
    return outcome;
}

bool CanMountTmpfs() {
    static const bool mountable = [] {
        TempDir dir;
        return RunLimited(Limit::kTmpfs, kMegaBlock, dir.Path(),
                          {1, "1", SizeUnit::kByte, ContentMode::kText, false})
            .failure.empty();
    }();
    return mountable;
}

class FullDisk : public ::testing::TestWithParam<std::tuple<Limit, Position, Content, IoMode>> {};

// Around the page cache too: the write that finds the disk full goes on through the cache, so the
// files end where a buffered run's end. A file of zeros (Auto) whose blocks the file system refuses
// to allocate is written, and keeps the same bytes.
TEST_P(FullDisk, KeepsWhatReachedTheDiskAndReportsTheFailure) {
    const auto [limit, position, content, io] = GetParam();
    if (limit == Limit::kTmpfs && !CanMountTmpfs()) {
        GTEST_SKIP() << "no right to mount a tmpfs here; the file size limit runs instead";
    }
    const RunRequest request{2, "2", SizeUnit::kMByte, content.mode, content.randomWrite, io};
    // A tmpfs holds the bystander, the whole first file and one block of the second before the
    // cut; a file size limit cuts the first file after its first block.
    const std::vector<uint64_t> expectedSizes =
        limit == Limit::kTmpfs ? std::vector<uint64_t>{kFileBytes, kMegaBlock + position.offsetInBlock}
                               : std::vector<uint64_t>{kMegaBlock + position.offsetInBlock};
    uint64_t written = 0;
    for (uint64_t size : expectedSizes) {
        written += size;
    }
    const uint64_t limitBytes =
        limit == Limit::kTmpfs ? kBystander.size() + written : kMegaBlock + position.offsetInBlock;

    TempDir dir;
    const ChildOutcome outcome = RunLimited(limit, limitBytes, dir.Path(), request);
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.steps, StepsEndingWith(RunOutcome::kFailed));

    const std::vector<std::string> reference = ReferenceContents(request);
    std::map<std::string, std::string> expected{{"bystander", kBystander}};
    const std::vector<std::string> names = {"dummy[0].dat", "dummy[1].dat"};
    for (size_t i = 0; i < expectedSizes.size(); ++i) {
        expected[names[i]] = reference[i].substr(0, expectedSizes[i]);
    }
    ASSERT_EQ(outcome.entries.size(), expected.size());
    for (const auto& [name, bytes] : expected) {
        ASSERT_EQ(outcome.entries.count(name), 1u) << name;
        EXPECT_EQ(outcome.entries.at(name).size(), bytes.size()) << name;
        EXPECT_TRUE(outcome.entries.at(name) == bytes) << name << " differs from the faultless run";
    }
}

const Position kPositions[] = {{"AtABlockBoundary", 0}, {"InTheMiddleOfABlock", kMegaBlock / 2}};
const Content kContents[] = {{"SequentialText", ContentMode::kText, false},
                             {"RandomText", ContentMode::kText, true},
                             {"CountingBytes", ContentMode::kBinary, false},
                             {"RandomBytes", ContentMode::kBinary, true},
                             {"ByteFormat", ContentMode::kByteFormat, false}};

INSTANTIATE_TEST_SUITE_P(Faults, FullDisk,
                         ::testing::Combine(::testing::Values(Limit::kTmpfs, Limit::kFileSize),
                                            ::testing::ValuesIn(kPositions), ::testing::ValuesIn(kContents),
                                            ::testing::Values(IoMode::kBuffered, IoMode::kDirect,
                                                              IoMode::kAuto)),
                         [](const auto& info) {
                             const Limit limit = std::get<0>(info.param);
                             return std::string(limit == Limit::kTmpfs ? "Tmpfs" : "FileSizeLimit") + "_" +
                                    std::get<1>(info.param).name + "_" + std::get<2>(info.param).name + "_" +
                                    IoName(std::get<3>(info.param));
                         });

}  // namespace
}  // namespace padmill::test
