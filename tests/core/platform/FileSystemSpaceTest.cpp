#include "platform/FileSystemSpace.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace padmill {
namespace {

// A directory's file system answers, and the error left by an earlier call goes; a path that is no
// directory gets the system's reason, which the storage check takes as leave to go ahead.
TEST(FileSystemSpace, AnswersForADirectoryAndSaysWhyNotForAMissingOne) {
    const test::TempDir dir;
    std::error_code error = std::make_error_code(std::errc::io_error);
    const FileSystemSpace space = AskFileSystem(dir.Path(), error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_GT(space.blockSize, 0u);

    const FileSystemSpace none = AskFileSystem(dir.File("missing"), error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
    EXPECT_EQ(none.availableBytes, 0u);
}

}  // namespace
}  // namespace padmill
