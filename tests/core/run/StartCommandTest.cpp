#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run/StartCommand.h"
#include "support/TempDir.h"

namespace padmill {
namespace {

// As the expected refusal of a case, an empty optional means that the input must be accepted; the
// table-driven test branches on it.
constexpr std::nullopt_t kAccepted = std::nullopt;
const StartRefusal kNoFileName{StartRefusalReason::kNoFileName};
const StartRefusal kTooLong{StartRefusalReason::kPathTooLong};
const StartRefusal kUnavailable{StartRefusalReason::kFilesUnavailable};
const StartRefusal kBadCount{StartRefusalReason::kBadFileCount};

// A size refusal also carries the largest number allowed, counted in the chosen unit, so the
// expected refusal differs by unit: 51200 for MByte but 50 for GByte.
StartRefusal SizeUpTo(uint32_t largest) {
    return {StartRefusalReason::kBadSize, largest};
}

const StartRefusal kMByteSize = SizeUpTo(51200);

constexpr SizeUnit kByte = SizeUnit::kByte;
constexpr SizeUnit kKByte = SizeUnit::kKByte;
constexpr SizeUnit kMByte = SizeUnit::kMByte;
constexpr SizeUnit kGByte = SizeUnit::kGByte;

// "@" in a path stands for the test's temporary directory.
struct StartCase {
    const char* name;
    std::string path;
    std::string fileCount;
    std::string sizeText;
    SizeUnit sizeUnit;
    std::optional<StartRefusal> refusal;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class StartCommandTest : public test::TempDirTest {
protected:
    // Replaces the first "@" and leaves a path without one as it is, so cases such as "", "0" and
    // "/" reach the check unchanged.
    std::string Expand(std::string path) const {
        const size_t at = path.find('@');
        if (at != std::string::npos) {
            path.replace(at, 1, dir.Path());
        }
        return path;
    }

    StartDecision Check(const std::string& path, const std::string& count, const std::string& sizeText,
                        SizeUnit unit) {
        return CheckStartInput(info, {Expand(path), count, sizeText, unit, ContentMode::kBinary});
    }

    // Supplies the kilo size to the check and receives the output names from it. GoogleTest builds
    // a new fixture for each test, so neither carries over to the next case.
    VelloxCommonInfo info;
};

// WithParamInterface adds the parameter alone. StartCommandTest already derives from a test
// fixture, and TestWithParam would bring in a second ::testing::Test base.
class StartCheckTest : public StartCommandTest, public ::testing::WithParamInterface<StartCase> {};

// Each refusal is the first failing check's, and leaves no output names in the record.
TEST_P(StartCheckTest, AcceptsOrRefusesForTheFirstFailingCheck) {
    const StartCase& c = GetParam();
    const StartDecision decision = Check(c.path, c.fileCount, c.sizeText, c.sizeUnit);
    if (!c.refusal) {
        EXPECT_EQ(decision.refusal, std::nullopt);
        ASSERT_TRUE(decision.request.has_value());
        EXPECT_FALSE(info.GetOutputFileNames().empty());
    } else {
        EXPECT_EQ(decision.refusal, c.refusal);
        EXPECT_FALSE(decision.request.has_value());
        EXPECT_TRUE(info.GetOutputFileNames().empty());
        EXPECT_EQ(info.GetOutputDirectory(), "");
    }
}

// The path is trimmed before it is judged, so blanks around a good path do no harm and blanks
// alone count as no file name. A lone "0" also counts as none, while "00" is a name and gets the
// same refusal as "out.txt", which has no directory part. Case names must be unique within one
// instantiation; "Zero" and "Empty" can recur in the tables below because the prefix differs.
INSTANTIATE_TEST_SUITE_P(
    Paths, StartCheckTest,
    ::testing::Values(StartCase{"Plain", "@/out.txt", "3", "2", kMByte, kAccepted},
                      StartCase{"BlanksAround", " \t@/out.txt \r\n", "1", "2", kMByte, kAccepted},
                      StartCase{"Empty", "", "1", "2", kMByte, kNoFileName},
                      StartCase{"BlanksOnly", " \t\n ", "1", "2", kMByte, kNoFileName},
                      StartCase{"Zero", "0", "1", "2", kMByte, kNoFileName},
                      StartCase{"ZeroWithBlanks", "  0 ", "1", "2", kMByte, kNoFileName},
                      StartCase{"ZeroZeroIsAName", "00", "1", "2", kMByte, kUnavailable},
                      StartCase{"NoDirectoryPart", "out.txt", "1", "2", kMByte, kUnavailable},
                      StartCase{"MissingDirectory", "@/missing/out.txt", "1", "2", kMByte, kUnavailable},
                      StartCase{"EmptyPathBeforeBadSize", "", "1", "x", kMByte, kNoFileName},
                      // A path ending in a separator has no file name, with one file or several.
                      StartCase{"DirectoryOnly", "@/", "1", "2", kMByte, kNoFileName},
                      StartCase{"DirectoryOnlyTwoFiles", "@/", "2", "2", kMByte, kNoFileName},
                      StartCase{"Root", "/", "1", "2", kMByte, kNoFileName},
                      StartCase{"DirectoryWithBlanks", " @/ ", "1", "2", kMByte, kNoFileName}),
    [](const auto& info) { return info.param.name; });

// The accepted range is 1 to 10, tried at both ends and one step beyond each. 99999999999 does not
// fit in 32 bits and must be refused, not wrapped to some smaller count.
INSTANTIATE_TEST_SUITE_P(
    FileCounts, StartCheckTest,
    ::testing::Values(StartCase{"One", "@/out.txt", "1", "2", kMByte, kAccepted},
                      StartCase{"Ten", "@/out.txt", "10", "2", kMByte, kAccepted},
                      StartCase{"Zero", "@/out.txt", "0", "2", kMByte, kBadCount},
                      StartCase{"Eleven", "@/out.txt", "11", "2", kMByte, kBadCount},
                      StartCase{"Negative", "@/out.txt", "-1", "2", kMByte, kBadCount},
                      StartCase{"NotANumber", "@/out.txt", "abc", "2", kMByte, kBadCount},
                      StartCase{"Empty", "@/out.txt", "", "2", kMByte, kBadCount},
                      StartCase{"Huge", "@/out.txt", "99999999999", "2", kMByte, kBadCount},
                      // The count is checked before the size.
                      StartCase{"BadCountBeforeBadSize", "@/out.txt", "0", "x", kMByte, kBadCount}),
    [](const auto& info) { return info.param.name; });

// Unreadable texts and readable values outside the range get the same refusal, with the MByte
// limit in it. The lower bound is "above 0", not 1: 5e-1 reads as 0.5 and passes, while
// 1e-99999999 reads as not above 0 and is refused.
INSTANTIATE_TEST_SUITE_P(
    SizeTexts, StartCheckTest,
    ::testing::Values(StartCase{"Empty", "@/out.txt", "1", "", kMByte, kMByteSize},
                      StartCase{"SpacesOnly", "@/out.txt", "1", "   ", kMByte, kMByteSize},
                      StartCase{"Zero", "@/out.txt", "1", "0", kMByte, kMByteSize},
                      StartCase{"Negative", "@/out.txt", "1", "-5", kMByte, kMByteSize},
                      StartCase{"PointZero", "@/out.txt", "1", "1.0", kMByte, kMByteSize},
                      StartCase{"PointFive", "@/out.txt", "1", "1.5", kMByte, kMByteSize},
                      StartCase{"WithUnit", "@/out.txt", "1", "10KB", kMByte, kMByteSize},
                      StartCase{"FullWidthDigit", "@/out.txt", "1", "\xEF\xBC\x95", kMByte, kMByteSize},
                      StartCase{"TabBefore", "@/out.txt", "1", "\t5", kMByte, kMByteSize},
                      StartCase{"BelowOne", "@/out.txt", "1", "5e-1", kMByte, kAccepted},
                      StartCase{"HugeExponent", "@/out.txt", "1", "1e99999999", kMByte, kMByteSize},
                      StartCase{"TinyExponent", "@/out.txt", "1", "1e-99999999", kMByte, kMByteSize},
                      StartCase{"Plus", "@/out.txt", "1", "+5", kMByte, kAccepted},
                      StartCase{"SpacesAround", "@/out.txt", "1", " 5 ", kMByte, kAccepted},
                      StartCase{"Exponent", "@/out.txt", "1", "1e3", kMByte, kAccepted},
                      StartCase{"BareExponent", "@/out.txt", "1", "1E", kMByte, kAccepted},
                      StartCase{"FractionByExponent", "@/out.txt", "1", "15e-1", kMByte, kAccepted},
                      // The size is checked before the directory.
                      StartCase{"BadSizeBeforeMissingDirectory", "@/missing/out.txt", "1", "0", kMByte,
                                kMByteSize}),
    [](const auto& info) { return info.param.name; });

// The KByte, MByte and GByte limits are one amount at 1024 per step: 50 x 1024 = 51200, and 51200
// x 1024 = 52428800. The Byte limit is far lower: 1024 x 1024 x 1024 = 1073741824, a single GByte.
// 501e-1 is 50.1, so cutting it to 50 before the comparison would let it through. Item 7 gives a
// unit that is held to the GByte limit.
INSTANTIATE_TEST_SUITE_P(
    UnitLimits, StartCheckTest,
    ::testing::Values(
        StartCase{"ByteAtLimit", "@/out.txt", "1", "1073741824", kByte, kAccepted},
        StartCase{"ByteAboveLimit", "@/out.txt", "1", "1073741825", kByte, SizeUpTo(1073741824)},
        StartCase{"KByteAtLimit", "@/out.txt", "1", "52428800", kKByte, kAccepted},
        StartCase{"KByteAboveLimit", "@/out.txt", "1", "52428801", kKByte, SizeUpTo(52428800)},
        StartCase{"MByteAtLimit", "@/out.txt", "1", "51200", kMByte, kAccepted},
        StartCase{"MByteAboveLimit", "@/out.txt", "1", "51201", kMByte, kMByteSize},
        StartCase{"GByteAtLimit", "@/out.txt", "1", "50", kGByte, kAccepted},
        StartCase{"GByteAboveLimit", "@/out.txt", "1", "51", kGByte, SizeUpTo(50)},
        // Compared before the worker cuts the value to a whole number.
        StartCase{"GByteJustAboveByExponent", "@/out.txt", "1", "501e-1", kGByte, SizeUpTo(50)},
        StartCase{"OtherUnitItemAsGByte", "@/out.txt", "1", "51", SizeUnitOfItem(7), SizeUpTo(50)}),
    [](const auto& info) { return info.param.name; });

// The write-back happens on every press, whatever the verdict.
TEST_F(StartCommandTest, TrimsThePathEvenWhenRefused) {
    // The three calls fail for different reasons, a file count of 0, an empty size and an empty
    // path, and the trimmed path must be filled in each time.
    EXPECT_EQ(Check("  \t/work/out.txt \n", "0", "1", kMByte).trimmedPath, "/work/out.txt");
    // Control bytes such as 0x01 and 0x1F are trimmed like blanks, but the blank between a and b
    // stays. The space after \x01 also ends the escape, which would otherwise take in the a as
    // another hex digit.
    EXPECT_EQ(Check(" \x01 a b \x1F", "1", "", kMByte).trimmedPath, "a b");
    EXPECT_EQ(Check("   ", "1", "1", kMByte).trimmedPath, "");
}

// padmill-cli words an unreadable size first, whatever else any of the checks refused.
TEST_F(StartCommandTest, TellsWhetherTheSizeReadsWhateverTheVerdict) {
    struct ReadableCase {
        const char* path;
        const char* count;
        const char* size;
        bool readable;
    };
    const ReadableCase cases[] = {{"", "1", "1.0", false},         {"", "1", "5", true},
                                  {"@/out.txt", "0", "x", false},  {"@/out.txt", "0", "5", true},
                                  {"@/out.txt", "1", "0", true},   {"@/out.txt", "1", "5MB", false},
                                  {"@/out.txt", "1", "1e3", true}, {"@/out.txt", "2", " ", false}};
    for (const ReadableCase& c : cases) {
        const StartInput input{Expand(c.path), c.count, c.size, kMByte, ContentMode::kText};
        EXPECT_EQ(CheckStartInput(info, input).sizeReadable, c.readable) << "'" << c.size << "'";
        EXPECT_EQ(CheckExistingFilesInput(info, input).sizeReadable, c.readable) << "'" << c.size << "'";
        EXPECT_EQ(CheckStreamStartInput(info, input, "-").sizeReadable, c.readable) << "'" << c.size << "'";
    }
}

// Multi-byte characters count their bytes: 表 is three bytes in UTF-8. The directory is missing, so
// a path that passes the length check meets the directory check next.
TEST_F(StartCommandTest, PathLengthLimitCountsBytes) {
    const std::string base = dir.File("missing/");
    // Fills up with "a" to exactly the asked number of bytes. The length must be at least that of
    // base plus middle, or the unsigned subtraction wraps and the string constructor throws. With
    // a middle of 300 bytes and a total of 512, base may take up to 212.
    auto padded = [&base](const std::string& middle, size_t length) {
        return base + middle + std::string(length - base.size() - middle.size(), 'a');
    };
    std::string multiByte;
    for (int i = 0; i < 100; ++i) {
        multiByte += "表";
    }
    struct LengthCase {
        std::string path;
        std::optional<StartRefusal> refusal;
    };
    // The limit is 512 bytes inclusive. Three copies of multiByte add 900 bytes but just 300
    // characters, so counting characters could let that path through. The last path is 516 bytes
    // as typed and 512 once trimmed, which shows that the length is taken after trimming.
    const std::vector<LengthCase> cases = {
        {padded("", 512), kUnavailable},
        {padded("", 513), kTooLong},
        {padded(multiByte, 512), kUnavailable},
        {padded(multiByte, 513), kTooLong},
        {base + multiByte + multiByte + multiByte, kTooLong},
        {"  " + padded("", 512) + "\t ", kUnavailable},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(Check(c.path, "1", "1", kMByte).refusal, c.refusal) << c.path.size() << " bytes";
    }
    // The length is checked before the file count.
    EXPECT_EQ(Check(padded("", 513), "0", "1", kMByte).refusal, kTooLong);
}

TEST_F(StartCommandTest, AcceptedRequestCarriesTheTypedValues) {
    const StartDecision decision =
        CheckStartInput(info, {" " + dir.File("out.txt"), "3", " 5 ", kKByte, ContentMode::kByteFormat});
    ASSERT_TRUE(decision.request.has_value());
    EXPECT_EQ(decision.trimmedPath, dir.File("out.txt"));
    EXPECT_EQ(decision.request->fileCount, 3);
    EXPECT_EQ(decision.request->sizeText, " 5 ");
    EXPECT_EQ(decision.request->sizeUnit, kKByte);
    EXPECT_EQ(decision.request->mode, ContentMode::kByteFormat);
    EXPECT_EQ(info.GetOutputDirectory(), dir.Path() + "/");
    EXPECT_EQ(info.GetOutputFileNames(),
              (std::vector<std::string>{"out[0].txt", "out[1].txt", "out[2].txt"}));
}

TEST_F(StartCommandTest, LimitsStayWhenAKiloByteIs1000) {
    info.SetKiloSize(KiloSize::kBytes1000);
    EXPECT_TRUE(Check("@/out.txt", "1", "52428800", kKByte).request.has_value());
    EXPECT_EQ(Check("@/out.txt", "1", "52428801", kKByte).refusal, SizeUpTo(52428800));
}

// The 64-bit type matters: products such as 50 * 1024 * kMiB = 53687091200 would overflow in 32
// bits.
constexpr uint64_t kMiB = 1024 * 1024;

// The plan holds counts of mega blocks, kilo blocks and single bytes, in that order. At 1024 per
// kilo, 1049700 bytes is 1048576 + 1024 + 100, hence {1, 1, 100}. fileBytes is the size of one
// file, and runBytes is that times fileCount.
struct AcceptedSizeCase {
    int32_t fileCount;
    const char* sizeText;
    SizeUnit unit;
    KiloSize kiloSize;
    BlockPlan plan;
    uint64_t fileBytes;
    uint64_t runBytes;
};

// The instantiation below gives its cases no names, so this text is what identifies a failing one.
void PrintTo(const AcceptedSizeCase& c, std::ostream* out) {
    *out << c.fileCount << " x '" << c.sizeText << "' unit " << static_cast<int>(c.unit) << " kilo "
         << static_cast<int>(c.kiloSize);
}

class AcceptedSizeTest : public StartCommandTest, public ::testing::WithParamInterface<AcceptedSizeCase> {};

// The front ends take the size of a run from the accepted request: the byte total counts every file.
TEST_P(AcceptedSizeTest, CarriesThePlanAndTheBytesOfEveryFile) {
    const AcceptedSizeCase& c = GetParam();
    // Has to come before Check, which works out the plan with the kilo size then in force: 5000
    // bytes is {0, 4, 904} at 1024 but {0, 5, 0} at 1000.
    info.SetKiloSize(c.kiloSize);
    const StartDecision decision = Check("@/out.txt", std::to_string(c.fileCount), c.sizeText, c.unit);
    ASSERT_TRUE(decision.request.has_value());
    EXPECT_EQ(decision.request->plan, c.plan);
    EXPECT_EQ(decision.request->fileBytes, c.fileBytes);
    EXPECT_EQ(decision.request->runBytes, c.runBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, AcceptedSizeTest,
    ::testing::Values(
        AcceptedSizeCase{1, "3", kMByte, KiloSize::kBytes1024, {3, 0, 0}, 3 * kMiB, 3 * kMiB},
        AcceptedSizeCase{3, "3", kMByte, KiloSize::kBytes1024, {3, 0, 0}, 3 * kMiB, 9 * kMiB},
        AcceptedSizeCase{10, "1", kKByte, KiloSize::kBytes1000, {0, 1, 0}, 1000, 10000},
        AcceptedSizeCase{2, "1500", kByte, KiloSize::kBytes1024, {0, 1, 476}, 1500, 3000},
        AcceptedSizeCase{
            2, "50", kGByte, KiloSize::kBytes1024, {51200, 0, 0}, 50 * 1024 * kMiB, 100ull * 1024 * kMiB},
        AcceptedSizeCase{
            10, "50", kGByte, KiloSize::kBytes1024, {51200, 0, 0}, 50 * 1024 * kMiB, 536870912000},
        AcceptedSizeCase{1, "5000", kByte, KiloSize::kBytes1024, {0, 4, 904}, 5000, 5000},
        AcceptedSizeCase{3, "5000", kByte, KiloSize::kBytes1000, {0, 5, 0}, 5000, 15000},
        AcceptedSizeCase{2, "1049700", kByte, KiloSize::kBytes1024, {1, 1, 100}, 1049700, 2099400},
        AcceptedSizeCase{4, "3", kKByte, KiloSize::kBytes1000, {0, 3, 0}, 3000, 12000},
        AcceptedSizeCase{10, "1025", kKByte, KiloSize::kBytes1024, {1, 1, 0}, 1049600, 10496000},
        AcceptedSizeCase{2, "1", kMByte, KiloSize::kBytes1000, {1, 0, 0}, 1000000, 2000000},
        // Above 0 as read, yet no whole byte: the worker writes empty files.
        AcceptedSizeCase{2, "5e-1", kByte, KiloSize::kBytes1024, {0, 0, 0}, 0, 0}));

enum class Entry { kFile, kDirectory, kLinkToDirectory, kDanglingLink };

struct ExistingCase {
    const char* name;
    Entry entry;
    bool accepted;
};

void PrintTo(const ExistingCase& c, std::ostream* out) {
    *out << c.name;
}

class ExistingEntryTest : public StartCommandTest, public ::testing::WithParamInterface<ExistingCase> {};

// Only an entry other than a directory blocks a name; a link counts as what it is, not as what it
// points to, because the worker will not follow it.
TEST_P(ExistingEntryTest, BlocksTheRunUnlessItIsADirectory) {
    namespace fs = std::filesystem;
    const std::string name = dir.File("out.txt");
    switch (GetParam().entry) {
        case Entry::kFile:
            test::WriteBytes(name, "keep");
            break;
        case Entry::kDirectory:
            fs::create_directory(name);
            break;
        case Entry::kLinkToDirectory:
            fs::create_directory(dir.File("elsewhere"));
            if (!test::MakeSymbolicLink(dir.File("elsewhere"), name, true)) {
                GTEST_SKIP() << "no symbolic links on this system";
            }
            break;
        case Entry::kDanglingLink:
            if (!test::MakeSymbolicLink(dir.File("nowhere"), name)) {
                GTEST_SKIP() << "no symbolic links on this system";
            }
            break;
    }
    const StartDecision decision = Check("@/out.txt", "1", "1", kMByte);
    EXPECT_EQ(decision.request.has_value(), GetParam().accepted);
    EXPECT_EQ(decision.refusal, GetParam().accepted ? std::nullopt : std::optional(kUnavailable));
    if (GetParam().entry == Entry::kFile) {
        EXPECT_EQ(test::ReadBytes(name), "keep");
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, ExistingEntryTest,
                         ::testing::Values(ExistingCase{"File", Entry::kFile, false},
                                           ExistingCase{"Directory", Entry::kDirectory, true},
                                           ExistingCase{"LinkToDirectory", Entry::kLinkToDirectory, false},
                                           ExistingCase{"DanglingLink", Entry::kDanglingLink, false}),
                         [](const auto& info) { return info.param.name; });

// The taken name is the middle one, so looking at just the first or the last would miss it. One
// taken name is enough to refuse the whole run.
TEST_F(StartCommandTest, OnlyTheSecondOfThreeExisting) {
    test::WriteBytes(dir.File("out[1].txt"), "keep");
    EXPECT_FALSE(PrepareOutputFiles(info, dir.File("out.txt"), 3));
    // The names stay for the Start command, which clears them after its message.
    EXPECT_EQ(info.GetOutputFileNames(),
              (std::vector<std::string>{"out[0].txt", "out[1].txt", "out[2].txt"}));
    // PrepareOutputFiles leaves its names behind on failure, whereas CheckStartInput must leave
    // none. Clearing here lets the check below start from an empty record, as it does in the other
    // tests.
    info.ClearOutputFileNames();

    const StartDecision decision = Check("@/out.txt", "3", "1", kMByte);
    EXPECT_EQ(decision.refusal, kUnavailable);
    EXPECT_TRUE(info.GetOutputFileNames().empty());
    EXPECT_EQ(test::ReadBytes(dir.File("out[1].txt")), "keep");
    // The first name was free, yet the check must not create it: a refused run leaves no new files
    // behind.
    EXPECT_FALSE(test::EntryExists(dir.File("out[0].txt")));
}

// The directory has to exist beforehand; a missing one makes the call return false even for a
// single file.
TEST_F(StartCommandTest, PrepareAcceptsAnExistingDirectoryWithFreeNames) {
    EXPECT_TRUE(PrepareOutputFiles(info, dir.File("out.txt"), 3));
    EXPECT_FALSE(PrepareOutputFiles(info, dir.File("missing/out.txt"), 1));
}

}  // namespace
}  // namespace padmill
