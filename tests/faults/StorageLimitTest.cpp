// The storage check on real file systems of known room: a tmpfs of a fixed size and a FAT image,
// each mounted in a child process (needs the right to mount).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "FaultRun.h"
#include "run/StorageCheck.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

constexpr uint64_t kTmpfsBytes = 1048576;
constexpr uint64_t kFatImageBytes = uint64_t{5} << 30;
constexpr uint64_t kFourGibibytes = uint64_t{1} << 32;

enum class FileSystem { kTmpfs, kFat };

// What the check says of a run, as the child's exit status.
enum Verdict : int {
    kGoesAhead = 0,
    kSpaceShort = 1,
    kFileTooLarge = 2,
    kOtherShortfall = 3,
    kNotAsMounted = 4,
    kCannotMount = 5
};

struct LimitCase {
    const char* name;
    FileSystem fileSystem;
    uint64_t fileBytes;
    uint64_t fileCount;
    Verdict verdict;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

Verdict VerdictOf(const std::optional<StorageShortfall>& shortfall) {
    if (!shortfall) {
        return kGoesAhead;
    }
    if (shortfall->SpaceShort() && !shortfall->largestFile) {
        return kSpaceShort;
    }
    if (!shortfall->SpaceShort() && shortfall->largestFile == kFourGibibytes - 1) {
        return kFileTooLarge;
    }
    return kOtherShortfall;
}

// The child: mounts the file system, makes sure its free space is what a tmpfs was given, asks the check.
int CheckInChild(const LimitCase& c, const TempDir& dir, const std::string& mountPoint) {
    const bool mounted = c.fileSystem == FileSystem::kTmpfs
                             ? MountTmpfs(mountPoint, kTmpfsBytes)
                             : MountFat(dir.File("fat.img"), mountPoint, kFatImageBytes);
    if (!mounted) {
        return kCannotMount;
    }
    std::error_code error;
    if (c.fileSystem == FileSystem::kTmpfs &&
        std::filesystem::space(mountPoint, error).available != kTmpfsBytes) {
        return kNotAsMounted;
    }
    return VerdictOf(CheckStorage(mountPoint, c.fileBytes, c.fileCount));
}

class StorageLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(StorageLimit, RefusesOnlyWhatTheFileSystemCannotHold) {
    const LimitCase& c = GetParam();
    const TempDir dir;
    const std::string mountPoint = dir.File("mounted");
    std::filesystem::create_directory(mountPoint);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::_exit(CheckInChild(c, dir, mountPoint));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) {
        GTEST_SKIP() << "no right to mount this file system here (root, and for FAT loop devices, "
                        "the kernel's vfat and dosfstools)";
    }
    EXPECT_EQ(WEXITSTATUS(status), c.verdict);
}

// A tmpfs's room counts in whole pages; FAT's largest file is 4 GiB - 1 byte.
const LimitCase kLimitCases[] = {
    {"ExactlyTheFreeSpaceGoesAhead", FileSystem::kTmpfs, kTmpfsBytes, 1, kGoesAhead},
    {"OneByteMoreIsRefused", FileSystem::kTmpfs, kTmpfsBytes + 1, 1, kSpaceShort},
    {"FourFilesExactlyFillingItGoAhead", FileSystem::kTmpfs, kTmpfsBytes / 4, 4, kGoesAhead},
    {"FourFilesOneByteLargerAreRefused", FileSystem::kTmpfs, kTmpfsBytes / 4 + 1, 4, kSpaceShort},
    {"FatTakesItsLargestFile", FileSystem::kFat, kFourGibibytes - 1, 1, kGoesAhead},
    {"FatRefusesFourGibibytes", FileSystem::kFat, kFourGibibytes, 1, kFileTooLarge},
};

INSTANTIATE_TEST_SUITE_P(Faults, StorageLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace padmill::test
