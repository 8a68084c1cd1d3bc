/*
 * Compares CheckStorage with the space statvfs reports for a real temporary directory; an empty
 * result means the run may go ahead.
 */
#include "StorageCheck.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include "TempDir.h"

namespace padmill {
namespace {

TEST(StorageCheck, ARunThatFitsOrADirectoryThatCannotBeAskedGoesAhead) {
    const test::TempDir dir;
    EXPECT_FALSE(CheckStorage(dir.Path(), 4096, 10).has_value());
    // The size is huge so that only the missing directory can explain the empty result.
    EXPECT_FALSE(CheckStorage(dir.File("missing"), uint64_t{1} << 60, 10).has_value());
}

TEST(StorageCheck, MoreThanTheFreeBlocksFallsShort) {
    const test::TempDir dir;
    struct statvfs fileSystem {};
    ASSERT_EQ(::statvfs(dir.Path().c_str(), &fileSystem), 0);
    const uint64_t available = uint64_t{fileSystem.f_bavail} * fileSystem.f_frsize;
    // Two files of half the space plus one byte just exceed it: 1001 available gives 2 * 501 =
    // 1002.
    const std::optional<StorageShortfall> shortfall = CheckStorage(dir.Path(), available / 2 + 1, 2);
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_TRUE(shortfall->SpaceShort());
    EXPECT_GT(shortfall->neededBytes, available);
}

}  // namespace
}  // namespace padmill
