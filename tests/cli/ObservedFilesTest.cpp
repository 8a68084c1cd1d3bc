// The observer between the worker and its files: what it counts as a finished file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Digest.h"
#include "ObservedFiles.h"
#include "support/MemoryFiles.h"

namespace padmill::test {
namespace {

std::string HexOf(const std::vector<uint8_t>& bytes) {
    Digest digest(ChecksumKind::kSha256);
    digest.Add(bytes.data(), bytes.size());
    return digest.Hex();
}

// A write refused around the page cache and made again through it leaves a whole file: it is
// reported finished, with every byte counted once in its size and its checksum. A buffered write
// that falls short is a fault, and the file is not reported.
TEST(ObservedFilesTest, ADirectWriteMadeAgainThroughTheCacheIsNoFault) {
    if (!ChecksumsUnavailableReason().empty()) {
        GTEST_SKIP() << ChecksumsUnavailableReason();
    }
    const std::vector<uint8_t> block(2 * kDirectAlignment, 'x');
    MemoryFiles files(DirectSupport::kFailsWrites);
    std::vector<FinishedFile> reported;
    ObservedFiles observed(files, block.size(), ChecksumKind::kSha256,
                           [&reported](const FinishedFile& file) { reported.push_back(file); });

    std::error_code error;
    std::unique_ptr<WritableFile> retried = observed.CreateNew("retried", error);
    ASSERT_TRUE(retried) << error.message();
    ASSERT_TRUE(retried->SetDirect(true, error));
    ASSERT_LT(retried->Write(block.data(), block.size(), error), block.size());
    ASSERT_TRUE(retried->SetDirect(false, error));
    ASSERT_EQ(retried->Write(block.data(), block.size(), error), block.size());
    ASSERT_TRUE(retried->Close(error));

    files.FailWrite(2, 100);
    std::unique_ptr<WritableFile> shortWritten = observed.CreateNew("short", error);
    ASSERT_TRUE(shortWritten) << error.message();
    ASSERT_EQ(shortWritten->Write(block.data(), block.size(), error), 100u);
    ASSERT_TRUE(shortWritten->Close(error));

    const std::vector<FinishedFile> expected{{"retried", block.size(), HexOf(block)}};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(observed.Finished(), expected);
}

// The worker syncs a file and then closes it whatever the sync said: a file whose sync failed is
// never reported finished, though its close succeeds.
TEST(ObservedFilesTest, AFileWhoseSyncFailedIsNotFinished) {
    const std::vector<uint8_t> block(100, 'x');
    MemoryFiles files;
    files.FailSync(1);
    std::vector<FinishedFile> reported;
    ObservedFiles observed(files, block.size(), ChecksumKind::kNone,
                           [&reported](const FinishedFile& file) { reported.push_back(file); });
    for (const char* path : {"synced", "lost"}) {
        std::error_code error;
        std::unique_ptr<WritableFile> file = observed.CreateNew(path, error);
        ASSERT_TRUE(file) << error.message();
        ASSERT_EQ(file->Write(block.data(), block.size(), error), block.size());
        EXPECT_EQ(file->Sync(error), path == std::string("synced"));
        ASSERT_TRUE(file->Close(error));
    }
    const std::vector<FinishedFile> expected{{"synced", block.size(), ""}};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(observed.Finished(), expected);
}

// A cancel stops the worker between blocks and it closes the file it was writing: the close
// succeeds, yet a file short of its size was never created.
TEST(ObservedFilesTest, AFileCutShortIsNotFinished) {
    const std::vector<uint8_t> block(100, 'x');
    MemoryFiles files;
    std::vector<FinishedFile> reported;
    ObservedFiles observed(files, 2 * block.size(), ChecksumKind::kNone,
                           [&reported](const FinishedFile& file) { reported.push_back(file); });
    for (const auto& [path, blocks] : {std::pair{"whole", 2}, std::pair{"cut", 1}}) {
        std::error_code error;
        std::unique_ptr<WritableFile> file = observed.CreateNew(path, error);
        ASSERT_TRUE(file) << error.message();
        for (int i = 0; i < blocks; ++i) {
            ASSERT_EQ(file->Write(block.data(), block.size(), error), block.size());
        }
        ASSERT_TRUE(file->Close(error));
    }
    const std::vector<FinishedFile> expected{{"whole", 2 * block.size(), ""}};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(observed.Finished(), expected);
}

}  // namespace
}  // namespace padmill::test
