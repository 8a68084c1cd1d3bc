/*
 * Runs padmill-cli through RunCli and checks its exit status, its two streams and the files it
 * leaves. One group writes each content a second time with the core classes and compares the files
 * byte for byte, while another compares them with bytes spelled out in the cases. Further tests
 * cover seeds, files of zeros and the names of several files. The refusals come last and check
 * that the directory is left as it was. Most expected messages come from the functions that word
 * them, so a new wording needs no edit here.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "Messages.h"
#include "SizeWithUnit.h"
#include "UsageErrors.h"
#include "run/SizeText.h"
#include "run/StartCommand.h"
#include "run/outputFilesThread.h"
#include "settings/FunctionSettings.h"
#include "settings/Velloxinfo.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace padmill::test {
namespace {

// Given to the program as --seed and to the core through SeedRandom. The random cases can match
// only while both sides start from this same value.
constexpr uint32_t kSeed = 4242;
// The messages in Japanese, which padmill-cli speaks under the C locale.
const std::string kFileCountMessage = StartRefusalText({StartRefusalReason::kBadFileCount});
const std::string kNoFileName = StartRefusalText({StartRefusalReason::kNoFileName});
const std::string kPathTooLong = StartRefusalText({StartRefusalReason::kPathTooLong});
const std::string kFilesUnavailable = StartRefusalText({StartRefusalReason::kFilesUnavailable});
// Begins with a line break so that it can be appended to a refusal. It has to stand above
// kNoCharacter, because the constants of one file are initialized from top to bottom.
const std::string kHelpHint = "\n" + HelpHintText();
const std::string kNoCharacter = NoCharacterText() + kHelpHint;
const std::string kStreamTakesOneFile = StartRefusalText({StartRefusalReason::kStreamTakesOneFile});

// The byte code as padmill-cli names it, after any "0x" in front.
std::string BadByteCode(const std::string& code) {
    return RefusedValueText("--byte", code) + kHelpHint;
}

// The message tells the largest size for the unit, so each unit has its own text and a case must
// ask for the unit its arguments use.
std::string SizeRefusalMessage(SizeUnit unit) {
    return StartRefusalText({StartRefusalReason::kBadSize, LargestSize(unit)});
}

// The names of a run's files for the path <dir>/out.bin.
std::vector<std::string> OutputNames(int32_t count) {
    // A single file keeps the plain name. With more, the index counts from 0 and stands before the
    // extension: a count of 2 gives out[0].bin and out[1].bin. The names are listed in ascending
    // order, which the comparison with EntriesIn relies on.
    if (count == 1) {
        return {"out.bin"};
    }
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        names.push_back("out[" + std::to_string(i) + "].bin");
    }
    return names;
}

// The function settings as the dialog's controls hold them.
struct DialogSettings {
    std::string characters;  // the enabled characters; empty for all
    // The position of an entry in the dialog's list, turned into a style by NewlineStyleOfItem.
    // The cases pair 1 with cr and 2 with crlf.
    int32_t newlineItem = 0;
    // Likewise a list position, for KiloSizeOfItem. The cases pair 1 with --kilo 1000.
    int32_t kiloItem = 0;
    bool randomWrite = false;
    std::string byteFormatText = "00";
};

// Describes one run twice, as arguments for padmill-cli and as request and settings for the core.
// Nothing derives one from the other, so a change to one half needs the same change in the other.
struct ContentCase {
    // Also becomes the name of the test, so it must be unique and made of characters GoogleTest
    // accepts in names.
    const char* name;
    std::vector<std::string> arguments;  // besides the output path and the seed
    OutputRequest request;               // the window's inputs for the same run but the path, set per run
    DialogSettings settings;
};

void PrintTo(const ContentCase& content, std::ostream* out) {
    *out << content.name;
}

// Writes the run's files as the window does: the dialog stores the settings, the Start command's
// last step starts the worker.
void WriteWithCore(const std::string& path, const ContentCase& content) {
    VelloxCommonInfo info;
    // Seeded before the run starts, so that the core's first random draw is the one --seed gives
    // the program.
    info.SeedRandom(kSeed);
    FunctionSettings settings = LoadFunctionSettings(info);
    const DialogSettings& dialog = content.settings;
    // charEnabled runs parallel to the character table, one flag for each entry. For "abc\n" the
    // flags of a, b, c and the newline are set and the others cleared, while an empty list sets
    // them all.
    for (int i = 0; i < kCharTableSize; ++i) {
        const char code = static_cast<char>(info.GetCharTable()[i].code);
        settings.charEnabled[i] =
            dialog.characters.empty() || dialog.characters.find(code) != std::string::npos;
    }
    settings.newlineType = NewlineStyleOfItem(dialog.newlineItem);
    settings.kiloSize = KiloSizeOfItem(dialog.kiloItem);
    settings.randomWrite = dialog.randomWrite;
    settings.byteFormatText = dialog.byteFormatText;
    // No value means that the settings were accepted. A failed ASSERT leaves only this function,
    // not the calling test, which goes on and then fails on the files that were not written.
    ASSERT_EQ(StoreFunctionSettings(info, settings), std::nullopt);
    TestHost host(info);
    RunToEnd(info, host, path, content.request);
    // at() throws when fewer than two steps were recorded, where operator[] would read past the
    // end.
    ASSERT_EQ(host.Steps().at(1), ClosingStep(RunOutcome::kCreated));
}

class SameContentAsTheCore : public ::testing::TestWithParam<ContentCase> {
protected:
    TempDir dir;
};

TEST_P(SameContentAsTheCore, ByteForByte) {
    const ContentCase& content = GetParam();
    // Both writers use the name out.bin, so each gets a directory of its own. Otherwise the second
    // would find the first one's files in its way.
    std::filesystem::create_directory(dir.File("cli"));
    std::filesystem::create_directory(dir.File("core"));
    std::vector<std::string> arguments{dir.File("cli/out.bin"), "--seed", std::to_string(kSeed)};
    arguments.insert(arguments.end(), content.arguments.begin(), content.arguments.end());
    const CliResult result = RunCli(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Line(ClosingMessageText(RunOutcome::kCreated)));
    EXPECT_EQ(result.err, "");
    WriteWithCore(dir.File("core/out.bin"), content);

    const std::vector<std::string> names = OutputNames(content.request.fileCount);
    // Compares the complete listing, so a surplus or leftover file fails as well as a missing one.
    ASSERT_EQ(EntriesIn(dir.File("cli")), names);
    for (const std::string& name : names) {
        const std::string written = ReadBytes(dir.File("cli/" + name));
        // Two empty files would compare equal, so each file must have content for the next check
        // to mean anything.
        EXPECT_FALSE(written.empty()) << name;
        // Compared as a bool so that a failure prints the file's name and not megabytes of
        // content.
        EXPECT_TRUE(written == ReadBytes(dir.File("core/" + name))) << name << " differs";
    }
}

// The innermost settings are given in the order characters, newline item, kilo item, random, byte
// code, and what is left out keeps its default. The first case passes no arguments at all and so
// pins the program's defaults: one text file of 1024 bytes. "0xa" on the command line stands
// against plain "a" in the dialog, because the prefix is dropped.
INSTANTIATE_TEST_SUITE_P(
    ModesAndOptions, SameContentAsTheCore,
    ::testing::Values(
        ContentCase{"DefaultsTextOf1024Bytes", {}, {1, "1024", SizeUnit::kByte, ContentMode::kText, {}}, {}},
        ContentCase{"CrLfTextOfChosenCharacters",
                    {"--newline", "crlf", "--chars", "a-c,newline", "--size", "5000"},
                    {1, "5000", SizeUnit::kByte, ContentMode::kText, {}},
                    {"abc\n", 2}},
        ContentCase{"RandomTextInCrStyle",
                    {"-r", "-l", "cr", "-c", "tab,space,0-9,newline", "-s", "3000"},
                    {1, "3000", SizeUnit::kByte, ContentMode::kText, {}},
                    {"\t 0123456789\n", 1, 0, true}},
        ContentCase{"TextOfCommaAndOneLetter",
                    {"-c", "comma,x", "-s", "99"},
                    {1, "99", SizeUnit::kByte, ContentMode::kText, {}},
                    {",x"}},
        ContentCase{"KByteSizeWithExponent",
                    {"-s", "1e3", "-u", "kbyte"},
                    {1, "1e3", SizeUnit::kKByte, ContentMode::kText, {}},
                    {}},
        ContentCase{"CountingBinaryWithKilo1000",
                    {"--mode", "binary", "--kilo", "1000", "--size", "3", "--unit", "KB"},
                    {1, "3", SizeUnit::kKByte, ContentMode::kBinary, {}},
                    {"", 0, 1}},
        ContentCase{"RandomBinaryOfTwoMByte",
                    {"-m", "binary", "-r", "-s", "2", "-u", "mbyte"},
                    {1, "2", SizeUnit::kMByte, ContentMode::kBinary, {}},
                    {"", 0, 0, true}},
        ContentCase{"ThreeRandomTextFiles",
                    {"-n", "3", "-r", "-s", "700"},
                    {3, "700", SizeUnit::kByte, ContentMode::kText, {}},
                    {"", 0, 0, true}},
        ContentCase{"TwoRandomBinaryFilesInMb",
                    {"--count", "2", "-m", "binary", "-r", "-s", "1", "-u", "MB", "-k", "1000"},
                    {2, "1", SizeUnit::kMByte, ContentMode::kBinary, {}},
                    {"", 0, 1, true}},
        ContentCase{"ByteFormatOfTwoDigits",
                    {"-m", "byte", "-b", "7f", "-s", "1500"},
                    {1, "1500", SizeUnit::kByte, ContentMode::kByteFormat, {}},
                    {"", 0, 0, false, "7f"}},
        ContentCase{"ByteFormatOfOneDigitAfter0x",
                    {"-m", "byte", "-b", "0xa", "-s", "10"},
                    {1, "10", SizeUnit::kByte, ContentMode::kByteFormat, {}},
                    {"", 0, 0, false, "a"}}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return std::string(info.param.name); });

// The expected content is a std::string and not a char pointer, because some of it contains zero
// bytes.
struct FixedCase {
    std::vector<std::string> arguments;
    std::string expected;
};

void PrintTo(const FixedCase& fixed, std::ostream* out) {
    for (const std::string& argument : fixed.arguments) {
        *out << argument << ' ';
    }
}

class FixedContent : public ::testing::TestWithParam<FixedCase> {
protected:
    TempDir dir;
};

TEST_P(FixedContent, IsWritten) {
    std::vector<std::string> arguments{dir.File("out.bin")};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const CliResult result = RunCli(arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir.File("out.bin")), GetParam().expected);
}

// Text repeats the enabled characters in table order and is cut at the size: a to c over 7 bytes
// gives abcabca. The size counts bytes, so a crlf newline uses up two and 4 bytes hold two of
// them. The strings with zero bytes pass their length, since a literal that starts with \0 would
// otherwise end at once.
INSTANTIATE_TEST_SUITE_P(Bytes, FixedContent,
                         ::testing::Values(FixedCase{{"-s", "12"}, "\t\n !\"#$%&'()"},
                                           FixedCase{{"-c", "a-c", "-s", "7"}, "abcabca"},
                                           FixedCase{{"-c", "newline", "-l", "crlf", "-s", "4"}, "\r\n\r\n"},
                                           FixedCase{{"-c", "newline,x", "-l", "cr", "-s", "4"}, "\rx\rx"},
                                           FixedCase{{"-m", "binary", "-s", "5"},
                                                     std::string("\0\1\2\3\4", 5)},
                                           FixedCase{{"-m", "byte", "-b", "FF", "-s", "3"}, "\xFF\xFF\xFF"},
                                           FixedCase{{"-m", "byte", "-s", "2"}, std::string("\0\0", 2)}));

class Seeding : public TempDirTest {
protected:
    // Writes 64 * 1024 = 65536 random bytes with the given seed and returns them. The exit status
    // is checked with EXPECT, as ASSERT cannot be used in a function that returns a value.
    std::string RandomFile(const std::string& name, const std::string& seed) {
        const CliResult result =
            RunCli({dir.File(name), "-m", "binary", "-r", "-s", "64", "-u", "kb", "-S", seed});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return ReadBytes(dir.File(name));
    }
};

TEST_F(Seeding, OneSeedGivesTheSameFileTwiceAndTwoSeedsDifferentFiles) {
    const std::string first = RandomFile("a.bin", "7");
    EXPECT_EQ(first.size(), 65536u);
    EXPECT_TRUE(first == RandomFile("b.bin", "7"));
    EXPECT_FALSE(first == RandomFile("c.bin", "8"));
}

// A script's runs follow each other within the same second; each seed is told by --verbose.
TEST_F(Seeding, RunsGivenNoSeedDrawTheirOwn) {
    // A set drops duplicates, so three entries at the end prove that all three runs differed.
    std::set<std::string> seeds;
    std::set<std::string> files;
    for (const std::string name : {"a.bin", "b.bin", "c.bin"}) {
        // -q and -v go together: quiet does not hold back the line with the seed.
        const CliResult result =
            RunCli({dir.File(name), "-m", "binary", "-r", "-s", "4", "-u", "kb", "-q", "-v"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(result.err.starts_with("乱数のシード: ")) << result.err;
        // Only the first line is kept, which is the one that tells the seed.
        seeds.insert(result.err.substr(0, result.err.find('\n')));
        files.insert(ReadBytes(dir.File(name)));
    }
    EXPECT_EQ(seeds.size(), 3u) << *seeds.begin();
    EXPECT_EQ(files.size(), 3u);
}

class ZeroFiles : public TempDirTest {};

// Byte mode's 00 has its blocks allocated rather than written (on Windows the end of the file moves):
// the files are whole, read as zeros, and --checksum tells the digest of their zeros.
TEST_F(ZeroFiles, AreWholeAndTellTheChecksumOfTheirZeros) {
    // The digest of 3 * 1024 * 1024 zero bytes. It depends on the size given below, so the two can
    // change only together.
    const std::string kZerosSha256 = "bbd05cf6097ac9b1f89ea29d2542c1b7b67ee46848393895f5a9e43fa1f621e5";
    const CliResult result = RunCli({dir.File("z.bin"), "-n", "2", "-m", "byte", "-s", "3", "-u", "mb",
                                     "--sync", "--checksum", "sha256"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // One line for each file, in index order: digest, two blanks, path. The comparison is exact,
    // so the usual closing message must not appear in this output.
    EXPECT_EQ(result.out, Line(kZerosSha256 + "  " + dir.File("z[0].bin")) +
                              Line(kZerosSha256 + "  " + dir.File("z[1].bin")));
    for (const char* name : {"z[0].bin", "z[1].bin"}) {
        EXPECT_TRUE(ReadBytes(dir.File(name)) == std::string(3 * 1024 * 1024, '\0')) << name;
    }
}

class MultipleFiles : public TempDirTest {};

TEST_F(MultipleFiles, CarryTheirIndexInBracketsBeforeTheExtension) {
    const CliResult result = RunCli({dir.File("test.txt"), "-n", "3", "-s", "100", "-q"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With -q a successful run prints nothing on either stream.
    EXPECT_EQ(result.out + result.err, "");
    ASSERT_EQ(EntriesIn(dir.Path()), (std::vector<std::string>{"test[0].txt", "test[1].txt", "test[2].txt"}));
    const std::string first = ReadBytes(dir.File("test[0].txt"));
    EXPECT_EQ(first.size(), 100u);
    // Sequential content starts afresh in every file.
    EXPECT_EQ(ReadBytes(dir.File("test[1].txt")), first);
    EXPECT_EQ(ReadBytes(dir.File("test[2].txt")), first);
}

// One refused command line and the full error text it must give, without the final line end, which
// the test adds with Line.
struct RefusalCase {
    std::vector<std::string> arguments;  // "@" at the front of one stands for the test's directory
    std::string message;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) {
    for (const std::string& argument : refusal.arguments) {
        *out << '"' << argument << "\" ";
    }
}

// Every refusal leaves the directory as it was: it holds exists.txt, multi[1].txt and nothing else.
class Refusal : public ::testing::TestWithParam<RefusalCase> {
protected:
    void SetUp() override {
        // exists.txt stands in the way of a run with one file. multi[1].txt stands in the way of
        // only the second of three, so that run must be refused as a whole and leave no
        // multi[0].txt behind.
        WriteBytes(dir.File("exists.txt"), "kept");
        WriteBytes(dir.File("multi[1].txt"), "kept");
    }
    TempDir dir;
};

TEST_P(Refusal, PrintsTheWindowsMessageAndExitsWith2) {
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
        // The cases are built before the fixture makes its directory, so its path can be filled in
        // only here: "@/out.txt" becomes the directory followed by "/out.txt".
        arguments.push_back(argument.starts_with("@") ? dir.Path() + argument.substr(1) : argument);
    }
    const CliResult result = RunCli(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, Line(GetParam().message));
    // Shows that nothing was created or removed. The next line shows that the existing file was
    // not overwritten either.
    EXPECT_EQ(EntriesIn(dir.Path()), (std::vector<std::string>{"exists.txt", "multi[1].txt"}));
    EXPECT_EQ(ReadBytes(dir.File("exists.txt")), "kept");
}

const std::string kByteSizeMessage = SizeRefusalMessage(SizeUnit::kByte);

// The hint about --help follows only when no path is given at all; a path of blanks gets the bare
// message. The sizes lie just past round numbers: 1073741825 is 1024 * 1024 * 1024 + 1 bytes and
// 51201 is 50 * 1024 + 1 MByte. The path of a slash and 512 letters is refused for its length, so
// it needs no directory.
INSTANTIATE_TEST_SUITE_P(
    StartChecks, Refusal,
    ::testing::Values(
        RefusalCase{{}, kNoFileName + kHelpHint}, RefusalCase{{"  \t "}, kNoFileName},
        RefusalCase{{"0"}, kNoFileName}, RefusalCase{{"@/"}, kNoFileName},
        RefusalCase{{"/" + std::string(512, 'a')}, kPathTooLong},
        RefusalCase{{"@/out.txt", "-n", "0"}, kFileCountMessage},
        RefusalCase{{"@/out.txt", "-n", "11"}, kFileCountMessage},
        RefusalCase{{"@/out.txt", "--count", "two"}, kFileCountMessage},
        RefusalCase{{"@/out.txt", "-s", "1.0"}, UnreadableSizeText("1.0")},
        RefusalCase{{"@/out.txt", "-s", "10XB"}, UnreadableSizeText("10XB")},
        RefusalCase{{"@/out.txt", "-s", "MB"}, UnreadableSizeText("MB")},
        RefusalCase{{"@/out.txt", "-s", "5MB", "-u", "GB"}, TwoUnitsText()},
        RefusalCase{{"@/out.txt", "-s", "5KiB", "-k", "1000"}, BinaryUnitWithKilo1000Message()},
        RefusalCase{{"-", "-n", "2"}, kStreamTakesOneFile},
        RefusalCase{{"@/out.txt", "-s", "0"}, kByteSizeMessage},
        RefusalCase{{"@/out.txt", "-s", "51201MB"}, SizeRefusalMessage(SizeUnit::kMByte)},
        RefusalCase{{"@/out.txt", "-s", "1073741825"}, kByteSizeMessage},
        RefusalCase{{"@/out.txt", "-s", "51", "-u", "gb"}, SizeRefusalMessage(SizeUnit::kGByte)},
        RefusalCase{{"@/out.txt", "-s", "51201", "-u", "mbyte"}, SizeRefusalMessage(SizeUnit::kMByte)},
        RefusalCase{{"@/exists.txt"}, kFilesUnavailable},
        RefusalCase{{"@/multi.txt", "-n", "3"}, kFilesUnavailable},
        RefusalCase{{"@/missing/out.txt"}, kFilesUnavailable},
        // The checks run in the window's order: the size before the files.
        RefusalCase{{"@/exists.txt", "-s", "0"}, kByteSizeMessage},
        // A size that is no number is told whatever else is refused, with no hint.
        RefusalCase{{"-s", "1.0"}, UnreadableSizeText("1.0")},
        RefusalCase{{"-", "-n", "2", "-s", "x"}, UnreadableSizeText("x")},
        // --verify gives no hint, and checks the size before it asks for the seed.
        RefusalCase{{"--verify"}, kNoFileName},
        RefusalCase{{"--verify", "-r", "-s", "0", "@/exists.txt"}, kByteSizeMessage}));

// The code in the message has lost its prefix, so "0x" alone is reported as an empty code. The
// last case has an empty path as well and shows that the byte code is checked before the file
// name.
INSTANTIATE_TEST_SUITE_P(
    FunctionSettingsChecks, Refusal,
    ::testing::Values(RefusalCase{{"@/out.txt", "-c", ""}, kNoCharacter},
                      RefusalCase{{"@/out.txt", "-b", "G1"}, BadByteCode("G1")},
                      RefusalCase{{"@/out.txt", "-b", "123"}, BadByteCode("123")},
                      RefusalCase{{"@/out.txt", "-b", ""}, BadByteCode("")},
                      RefusalCase{{"@/out.txt", "-b", "0x"}, BadByteCode("")},
                      // The dialog's checks come first, the character check before the byte code.
                      RefusalCase{{"@/out.txt", "-c", "", "-b", "zz"}, kNoCharacter},
                      RefusalCase{{"", "-b", "zz"}, BadByteCode("zz")}));

class BadOption : public TempDirTest {};

// The path is a usable one, so the unknown unit is the only reason to refuse, and the empty
// directory shows that the refusal came before any file was opened for writing.
TEST_F(BadOption, ExitsWith2BeforeAnyFileIsMade) {
    const CliResult result = RunCli({dir.File("out.txt"), "--unit", "parsec"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("--unit"), std::string::npos) << result.err;
    EXPECT_TRUE(EntriesIn(dir.Path()).empty());
}

}  // namespace
}  // namespace padmill::test
