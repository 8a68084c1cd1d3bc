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

enum class FileSystem { Tmpfs, Fat };

// What the check says of a run, as the child's exit status.
enum Verdict : int {
    GoesAhead = 0,
    SpaceShort = 1,
    FileTooLarge = 2,
    OtherShortfall = 3,
    NotAsMounted = 4,
    CannotMount = 5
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
        return GoesAhead;
    }
    if (shortfall->SpaceShort() && !shortfall->largestFile) {
        return SpaceShort;
    }
    if (!shortfall->SpaceShort() && shortfall->largestFile == kFourGibibytes - 1) {
        return FileTooLarge;
    }
    return OtherShortfall;
}

// The child: mounts the file system, makes sure its free space is what a tmpfs was given, asks the check.
int CheckInChild(const LimitCase& c, const TempDir& dir, const std::string& mountPoint) {
    const bool mounted = c.fileSystem == FileSystem::Tmpfs
                             ? MountTmpfs(mountPoint, kTmpfsBytes)
                             : MountFat(dir.File("fat.img"), mountPoint, kFatImageBytes);
    if (!mounted) {
        return CannotMount;
    }
    std::error_code error;
    if (c.fileSystem == FileSystem::Tmpfs &&
        std::filesystem::space(mountPoint, error).available != kTmpfsBytes) {
        return NotAsMounted;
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
    if (WEXITSTATUS(status) == CannotMount) {
        GTEST_SKIP() << "no right to mount this file system here (root, and for FAT loop devices, "
                        "the kernel's vfat and dosfstools)";
    }
    EXPECT_EQ(WEXITSTATUS(status), c.verdict);
}

// A tmpfs's room counts in whole pages; FAT's largest file is 4 GiB - 1 byte.
const LimitCase kLimitCases[] = {
    {"ExactlyTheFreeSpaceGoesAhead", FileSystem::Tmpfs, kTmpfsBytes, 1, GoesAhead},
    {"OneByteMoreIsRefused", FileSystem::Tmpfs, kTmpfsBytes + 1, 1, SpaceShort},
    {"FourFilesExactlyFillingItGoAhead", FileSystem::Tmpfs, kTmpfsBytes / 4, 4, GoesAhead},
    {"FourFilesOneByteLargerAreRefused", FileSystem::Tmpfs, kTmpfsBytes / 4 + 1, 4, SpaceShort},
    {"FatTakesItsLargestFile", FileSystem::Fat, kFourGibibytes - 1, 1, GoesAhead},
    {"FatRefusesFourGibibytes", FileSystem::Fat, kFourGibibytes, 1, FileTooLarge},
};

INSTANTIATE_TEST_SUITE_P(Faults, StorageLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace padmill::test
