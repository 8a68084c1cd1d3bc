#include "Messages.h"

#include <gtest/gtest.h>

#include <system_error>

#include "Translate.h"

namespace padmill {
namespace {

// Without a language loaded every text is the Japanese it is written in; a value fills its text.
TEST(Messages, ValuesFillTheirTexts) {
    // The upper limit comes from the value given, not from a constant in the text.
    EXPECT_EQ(StartRefusalText({StartRefusalReason::kBadSize, 51200}),
              "ファイルのサイズは1から51200までで入力して下さい。");
    // The values are the bytes needed, the bytes free, the size of one file and the largest file
    // the target takes. With no such largest size, the 1500 of one file does not appear in the
    // text.
    EXPECT_EQ(StorageShortfallText({10485760, 1000, 1500, std::nullopt}),
              "出力先の空き容量が足りません。\n必要: 10 MiB（10,485,760 バイト）\n空き: 1,000 バイト");
    // 9,000,000,000 free bytes cover the need, so the text has no part about space. The limit is
    // one byte short of 4 GiB and rounds to "4 GiB"; the exact count beside it shows the
    // difference.
    EXPECT_EQ(StorageShortfallText({5000000000, 9000000000, 5000000000, 4294967295}),
              "出力先のファイルシステムに作成できるファイルの大きさを超えています。\n"
              "上限: 4 GiB（4,294,967,295 バイト）\n1ファイル: 4.66 GiB（5,000,000,000 バイト）");
    // Both limits are broken, 3000 > 1000 and 3000 > 2047, so both parts appear, space first. 2047
    // / 1024 = 1.999 rounds to 2 KiB.
    EXPECT_EQ(StorageShortfallText({3000, 1000, 3000, 2047}),
              "出力先の空き容量が足りません。\n必要: 2.93 KiB（3,000 バイト）\n空き: 1,000 バイト\n"
              "出力先のファイルシステムに作成できるファイルの大きさを超えています。\n"
              "上限: 2 KiB（2,047 バイト）\n1ファイル: 2.93 KiB（3,000 バイト）");
}

struct ByteSizeCase {
    uint64_t bytes;
    const char* text;
};

class ByteSize : public ::testing::TestWithParam<ByteSizeCase> {};

// The unit a person reads, three figures at most, and the exact count with separators.
TEST_P(ByteSize, ReadsInTheLargestUnitReached) {
    EXPECT_EQ(ByteSizeText(GetParam().bytes), GetParam().text);
}

// The unit changes exactly at 1024: 1023 stays in bytes and needs no second count. 2113929216 /
// 1073741824 = 1.96875 becomes 1.97, and trailing zeros go, as in 1.5 and 10. 104857599 is a byte
// below 100 MiB and still reads as 100 MiB.
INSTANTIATE_TEST_SUITE_P(Sizes, ByteSize,
                         ::testing::Values(ByteSizeCase{0, "0 バイト"}, ByteSizeCase{1023, "1,023 バイト"},
                                           ByteSizeCase{1024, "1 KiB（1,024 バイト）"},
                                           ByteSizeCase{1536, "1.5 KiB（1,536 バイト）"},
                                           ByteSizeCase{10485760, "10 MiB（10,485,760 バイト）"},
                                           ByteSizeCase{2113929216, "1.97 GiB（2,113,929,216 バイト）"},
                                           ByteSizeCase{104857599, "100 MiB（104,857,599 バイト）"},
                                           ByteSizeCase{53687091200, "50 GiB（53,687,091,200 バイト）"},
                                           ByteSizeCase{1099511627776 * 2,
                                                        "2 TiB（2,199,023,255,552 バイト）"}));

// Each file a run leaves on a line of its own under a heading, the ones cut short marked; one
// written in full is not cut short, though its sync or close failed.
TEST(Messages, KeptFilesNameEachFileWithItsSize) {
    const auto nameOf = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    EXPECT_EQ(KeptFilesText({}, nameOf), "");
    EXPECT_EQ(KeptFilesText({{"/d/a[0].bin", 2097152, true}, {"/d/a[1].bin", 1000, false}}, nameOf),
              "残したファイル:\na[0].bin: 2 MiB（2,097,152 バイト）\na[1].bin: 1,000 バイト、書きかけ");
    EXPECT_EQ(KeptFilesText({{"/d/b.bin", 1000, false, true}}, nameOf),
              "残したファイル:\nb.bin: 1,000 バイト、全て書き込んだが同期かクローズに失敗");
    EXPECT_EQ(WriteFailureText("/d/a.bin", std::make_error_code(std::errc::no_space_on_device)),
              "/d/a.bin: デバイスに空き領域がありません");
    // A reason the catalog has no words for is the system's own.
    EXPECT_EQ(WriteFailureText("/d/a.bin", std::make_error_code(std::errc::timed_out)),
              "/d/a.bin: " + std::make_error_code(std::errc::timed_out).message());
}

struct DetailCase {
    const char* name;
    // Empty while speed and time left are unknown; the text then has at most the file count.
    std::optional<ProgressEstimate> estimate;
    int32_t file;
    int32_t fileCount;
    const char* text;
};

void PrintTo(const DetailCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgressDetail : public ::testing::TestWithParam<DetailCase> {};

TEST_P(ProgressDetail, TellsTimeLeftSpeedAndFile) {
    const DetailCase& c = GetParam();
    EXPECT_EQ(ProgressDetailText(c.estimate, c.file, c.fileCount), c.text);
}

// A single file gets no "1 / 1", so with no estimate the text is empty. The speed keeps one
// decimal even when it is zero, as in 512.0 B/s, unlike the byte sizes above. 3 * 3600 + 62 =
// 10862 s reads 3:01:02, and 0.4 s reads 0:00:00.
INSTANTIATE_TEST_SUITE_P(
    Runs, ProgressDetail,
    ::testing::Values(
        DetailCase{"NothingKnownYetOneFile", std::nullopt, 1, 1, ""},
        DetailCase{"NothingKnownYetThreeFiles", std::nullopt, 1, 3, "1 / 3"},
        DetailCase{"OneFile", ProgressEstimate{47815065.6, 83.4}, 1, 1, "残り 0:01:23  45.6 MiB/s"},
        DetailCase{"SecondOfThree", ProgressEstimate{512, 0.4}, 2, 3, "残り 0:00:00  512.0 B/s  2 / 3"},
        DetailCase{"AboveAnHour", ProgressEstimate{1.5 * 1073741824, 3 * 3600 + 62}, 10, 10,
                   "残り 3:01:02  1.5 GiB/s  10 / 10"}),
    [](const auto& info) { return info.param.name; });

struct EstimateCase {
    const char* name;
    int32_t total;
    int32_t done;
    double seconds;
    std::optional<ProgressEstimate> estimate;
};

void PrintTo(const EstimateCase& c, std::ostream* out) {
    *out << c.name;
}

class Estimate : public ::testing::TestWithParam<EstimateCase> {};

// Speed from the share written so far, time left at that speed; nothing before both are known.
TEST_P(Estimate, FollowsTheShareWritten) {
    const EstimateCase& c = GetParam();
    // The 1000 is the size in bytes of the whole run, while total and done are counted in units of
    // progress.
    EXPECT_EQ(EstimateProgress(c.total, c.done, c.seconds, 1000), c.estimate);
}

// A quarter of 1000 bytes in 2 s is 250 / 2 = 125 bytes per second, and the other 750 take 6 s.
// Five units of four count as four: 1000 / 8 = 125, where 1250 / 8 would give 156.25 and a
// negative time left.
INSTANTIATE_TEST_SUITE_P(Runs, Estimate,
                         ::testing::Values(EstimateCase{"NothingWritten", 100, 0, 5, std::nullopt},
                                           EstimateCase{"NoTimePassed", 100, 10, 0, std::nullopt},
                                           EstimateCase{"Quarter", 4, 1, 2, ProgressEstimate{125, 6}},
                                           EstimateCase{"Done", 4, 4, 8, ProgressEstimate{125, 0}},
                                           EstimateCase{"BeyondTheTotalCountsAsDone", 4, 5, 8,
                                                        ProgressEstimate{125, 0}}),
                         [](const auto& info) { return info.param.name; });

struct FileCase {
    int32_t total;
    int32_t done;
    int32_t fileCount;
    int32_t file;
};

class FileWritten : public ::testing::TestWithParam<FileCase> {};

// Each file an equal share of the units; a finished file hands on to the next, the last stays.
TEST_P(FileWritten, CountsFromOne) {
    const FileCase& c = GetParam();
    EXPECT_EQ(FileBeingWritten(c.total, c.done, c.fileCount), c.file);
}

// 6144 units over 3 files are 2048 each, so 2047 is still file 1 and 2048 is file 2. At 6144 the
// division alone would give file 4; the result stays at 3.
INSTANTIATE_TEST_SUITE_P(Runs, FileWritten,
                         ::testing::Values(FileCase{6144, 0, 3, 1}, FileCase{6144, 2047, 3, 1},
                                           FileCase{6144, 2048, 3, 2}, FileCase{6144, 6143, 3, 3},
                                           FileCase{6144, 6144, 3, 3}, FileCase{100, 0, 3, 1},
                                           FileCase{3, 1, 1, 1}, FileCase{30, 29, 10, 10}));

struct ArgumentsCase {
    const char* text;
    std::string expected;
};

class Arguments : public ::testing::TestWithParam<ArgumentsCase> {};

// A value that holds a marker itself is not read again; a marker without an argument stays.
TEST_P(Arguments, ReplaceTheirMarkersOnce) {
    // Replacing %1 and then %2 in two passes would turn the inserted "a%2" into "ab"; a single
    // pass leaves it alone.
    EXPECT_EQ(WithArguments(GetParam().text, {"a%2", "b"}), GetParam().expected);
}

// Markers may come in any order. %3 has no argument here and a bare % is no marker, so both stay
// as written.
INSTANTIATE_TEST_SUITE_P(Texts, Arguments,
                         ::testing::Values(ArgumentsCase{"%1 and %2", "a%2 and b"},
                                           ArgumentsCase{"%2%1", "ba%2"},
                                           ArgumentsCase{"%3 100% %", "%3 100% %"}, ArgumentsCase{"", ""}));

}  // namespace
}  // namespace padmill
