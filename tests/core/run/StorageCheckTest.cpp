#include "run/StorageCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/PathSyntax.h"
#include "support/TempDir.h"

namespace padmill {
namespace {

TEST(StorageCheck, ARunThatFitsOrADirectoryThatCannotBeAskedGoesAhead) {
    const test::TempDir dir;
    EXPECT_FALSE(CheckStorage(dir.Path(), 4096, 10).has_value());
    EXPECT_FALSE(CheckStorage(dir.File("missing"), uint64_t{1} << 60, 10).has_value());
}

TEST(StorageCheck, MoreThanTheFreeBlocksFallsShort) {
    const test::TempDir dir;
    // An eighth more than is free: other processes free and fill the disk between the two readings.
    const uint64_t available = std::filesystem::space(Utf8Path(dir.Path())).available;
    const std::optional<StorageShortfall> shortfall =
        CheckStorage(dir.Path(), available / 2 + available / 16, 2);
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_TRUE(shortfall->SpaceShort());
    EXPECT_GT(shortfall->neededBytes, available);
}

}  // namespace
}  // namespace padmill
