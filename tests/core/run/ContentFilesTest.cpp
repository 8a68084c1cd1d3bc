#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "settings/Velloxinfo.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace padmill {
namespace {

using test::ReadBytes;

constexpr SizeUnit kByte = SizeUnit::kByte;
constexpr SizeUnit kKByte = SizeUnit::kKByte;
constexpr SizeUnit kMByte = SizeUnit::kMByte;
constexpr ContentMode kText = ContentMode::kText;
constexpr ContentMode kBinary = ContentMode::kBinary;
constexpr ContentMode kByteFormat = ContentMode::kByteFormat;
constexpr NewlineStyle kLfStyle = NewlineStyle::kLf;
constexpr NewlineStyle kCrStyle = NewlineStyle::kCr;
constexpr NewlineStyle kCrLfStyle = NewlineStyle::kCrLf;

std::string Repeat(const std::string& unit, size_t times) {
    std::string result;
    for (size_t i = 0; i < times; ++i) {
        result += unit;
    }
    return result;
}

// Codes 32 to 126, the printable part of the default pool.
std::string Printable() {
    std::string text;
    for (int code = 32; code <= 126; ++code) {
        text += static_cast<char>(code);
    }
    return text;
}

// Table indexes of the characters used below.
constexpr int kNewlineIndex = 1;
constexpr int kCapitalA = 35;
constexpr int kCapitalB = 36;

// The test's own model of the random source, so that random content is checked against the
// specified arithmetic rather than against the code under test.
class ModelRandom {
public:
    explicit ModelRandom(uint32_t seed) : state(seed) { Next(); }
    int32_t Next() {
        state = state * 22695477u + 1u;
        return static_cast<int32_t>((state >> 16) & 0x7FFFu);
    }

private:
    uint32_t state;
};

// Runs requests through the worker into a temporary directory and reads back what it wrote.
class ContentFileTest : public test::TempDirTest {
protected:
    void EnableOnly(const std::vector<int>& indexes) {
        for (CharTableEntry& entry : info.GetCharTable()) {
            entry.enabled = 0;
        }
        for (int index : indexes) {
            info.GetCharTable()[index].enabled = 1;
        }
    }

    // Writes count files named out*.dat of the size and returns their contents in order.
    std::vector<std::string> Write(const std::string& sizeText, SizeUnit unit, ContentMode mode,
                                   int32_t count = 1) {
        const std::string name = "out" + std::to_string(runs++) + ".dat";
        test::TestHost host(info);
        test::RunToEnd(info, host, dir.File(name), {count, sizeText, unit, mode, {}});
        EXPECT_EQ(host.Steps(),
                  (std::vector<std::string>{"inputs off", "message created", "names cleared", "inputs on"}));
        info.SetOutputPath(dir.File(name), count);
        std::vector<std::string> contents;
        for (const std::string& fileName : info.GetOutputFileNames()) {
            contents.push_back(ReadBytes(info.GetOutputDirectory() + fileName));
        }
        info.ClearOutputFileNames();
        return contents;
    }

    std::string WriteOne(const std::string& sizeText, SizeUnit unit, ContentMode mode) {
        return Write(sizeText, unit, mode).at(0);
    }

    VelloxCommonInfo info;
    int runs = 0;
};

struct TextCase {
    const char* name;
    std::vector<int> enabledIndexes;  // empty: the default table
    NewlineStyle newlineType;
    const char* sizeText;  // in bytes
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class SequentialTextFileTest : public ContentFileTest, public ::testing::WithParamInterface<TextCase> {};

// Two files each time: every file starts its content afresh with the first pool character.
TEST_P(SequentialTextFileTest, BothFilesHoldTheExactBytes) {
    const TextCase& c = GetParam();
    if (!c.enabledIndexes.empty()) {
        EnableOnly(c.enabledIndexes);
    }
    info.SetNewlineType(c.newlineType);
    const std::vector<std::string> files = Write(c.sizeText, kByte, kText, 2);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], c.expected);
    EXPECT_EQ(files[1], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SequentialTextFileTest,
    ::testing::Values(
        TextCase{"DefaultPoolLf", {}, kLfStyle, "100", "\x09\x0A" + Printable() + "\x09\x0A\x20"},
        TextCase{"DefaultPoolCr", {}, kCrStyle, "100", "\x09\x0D" + Printable() + "\x09\x0D\x20"},
        // The pair does not fit into the last byte of the file: the next character takes its place.
        TextCase{"DefaultPoolCrLf", {}, kCrLfStyle, "100", "\x09\x0D\x0A" + Printable() + "\x09\x20"},
        TextCase{"NewlineAndAFillingOneCall",
                 {kNewlineIndex, kCapitalA},
                 kCrLfStyle,
                 "1024",
                 Repeat("\r\nA", 341) + "A"},
        // The kilo block ends with the CR; the one rest byte is the owed LF.
        TextCase{"NewlineAndAOverAKiloBlockAndOneByte",
                 {kNewlineIndex, kCapitalA},
                 kCrLfStyle,
                 "1025",
                 Repeat("\r\nA", 341) + "\r\n"},
        TextCase{"NewlineABOverAKiloBlockAndOneByte",
                 {kNewlineIndex, kCapitalA, kCapitalB},
                 kCrLfStyle,
                 "1025",
                 Repeat("\r\nAB", 256) + "A"},
        TextCase{"NewlineOnlyCrLfEndsWithALoneCr", {kNewlineIndex}, kCrLfStyle, "5", "\r\n\r\n\r"},
        TextCase{"NewlineOnlyLf", {kNewlineIndex}, kLfStyle, "5", "\n\n\n\n\n"},
        TextCase{"NewlineOnlyCr", {kNewlineIndex}, kCrStyle, "5", "\r\r\r\r\r"}),
    [](const auto& info) { return info.param.name; });

// The default pool with every newline expanded, repeated without a break, cut to length.
std::string DefaultStream(const std::string& newline, size_t length) {
    const std::string round = "\x09" + newline + Printable();
    std::string stream;
    while (stream.size() < length) {
        stream += round;
    }
    stream.resize(length);
    return stream;
}

struct StreamCase {
    const char* name;
    int16_t kiloSize;
    NewlineStyle newlineType;
    const char* sizeText;
    SizeUnit unit;
    std::string newline;
};

void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

class TextStreamFileTest : public ContentFileTest, public ::testing::WithParamInterface<StreamCase> {};

// Inside a file, text runs on across every call and block: a CR that ends one call is followed by
// its LF at the start of the next. These sizes end on an ordinary character, so the whole file is
// the stream.
TEST_P(TextStreamFileTest, RunsOnUnbrokenAcrossCallsAndBlocks) {
    const StreamCase& c = GetParam();
    info.SetKiloSize(static_cast<KiloSize>(c.kiloSize));
    info.SetNewlineType(c.newlineType);
    const std::string file = WriteOne(c.sizeText, c.unit, kText);
    const std::string expected = DefaultStream(c.newline, file.size());
    EXPECT_TRUE(file == expected)
        << "first difference at byte "
        << std::distance(file.begin(),
                         std::mismatch(file.begin(), file.end(), expected.begin(), expected.end()).first);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextStreamFileTest,
    ::testing::Values(StreamCase{"CrLfOneMegaBlock", 1024, kCrLfStyle, "1", kMByte, "\r\n"},
                      StreamCase{"CrLfKilo1000", 1000, kCrLfStyle, "1", kMByte, "\r\n"},
                      StreamCase{"CrLfMegaKiloRest", 1024, kCrLfStyle, "1049700", kByte, "\r\n"},
                      StreamCase{"LfTwoMegaBlocks", 1024, kLfStyle, "2", kMByte, "\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ContentFileTest, FileSizesFollowThePlanOfEitherKiloSize) {
    EXPECT_EQ(WriteOne("1", kMByte, kText).size(), 1048576u);
    EXPECT_EQ(WriteOne("3", kKByte, kBinary).size(), 3072u);
    info.SetKiloSize(KiloSize::kBytes1000);
    EXPECT_EQ(WriteOne("1", kMByte, kText).size(), 1000000u);
    EXPECT_EQ(WriteOne("3", kKByte, kBinary).size(), 3000u);
    EXPECT_EQ(WriteOne("1049600", kByte, kByteFormat).size(), 1049600u);
}

struct CountingCase {
    const char* sizeText;
    SizeUnit unit;
    int16_t kiloSize;
};

void PrintTo(const CountingCase& c, std::ostream* out) {
    *out << c.sizeText << " unit " << ItemOf(c.unit) << " kilo " << c.kiloSize;
}

class CountingBytesFileTest : public ContentFileTest, public ::testing::WithParamInterface<CountingCase> {};

// The byte at offset j is j modulo 256, across every block boundary and in every file.
TEST_P(CountingBytesFileTest, CountsOnAcrossBlockBoundaries) {
    const CountingCase& c = GetParam();
    info.SetKiloSize(static_cast<KiloSize>(c.kiloSize));
    for (const std::string& file : Write(c.sizeText, c.unit, kBinary, 2)) {
        ASSERT_FALSE(file.empty());
        for (size_t j = 0; j < file.size(); ++j) {
            ASSERT_EQ(static_cast<uint8_t>(file[j]), j % 256) << "offset " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CountingBytesFileTest,
                         ::testing::Values(CountingCase{"2500", kByte, 1000},
                                           CountingCase{"1001001", kByte, 1000},
                                           CountingCase{"5000", kByte, 1024},
                                           CountingCase{"1", kMByte, 1000}));

TEST_F(ContentFileTest, ByteFormatRepeatsTheCodeInEveryFile) {
    info.SetByteFormatCode(0xAB);
    info.SetKiloSize(KiloSize::kBytes1000);
    for (const auto& [sizeText, unit] : {std::pair{"5000", kByte}, std::pair{"1", kMByte}}) {
        for (const std::string& file : Write(sizeText, unit, kByteFormat, 2)) {
            ASSERT_FALSE(file.empty());
            EXPECT_EQ(file, std::string(file.size(), '\xAB'));
        }
    }
}

// Without the random flag text runs in sequence; byte format never draws, flag or not.
TEST_F(ContentFileTest, SequentialWithoutTheFlagAndByteFormatIgnoresIt) {
    info.SeedRandom(0);
    info.SetRandomWrite(false);
    EXPECT_EQ(WriteOne("100", kByte, kText), "\x09\x0A" + Printable() + "\x09\x0A\x20");
    info.SetRandomWrite(true);
    info.SetByteFormatCode(0x5A);
    EXPECT_EQ(WriteOne("3000", kByte, kByteFormat), std::string(3000, '\x5A'));
    EXPECT_EQ(info.NextRandom(), 346);
}

TEST_F(ContentFileTest, RandomTextFromOneCharacterDrawsNothing) {
    EnableOnly({kCapitalA});
    info.SetRandomWrite(true);
    info.SeedRandom(0);
    for (const std::string& file : Write("3000", kByte, kText, 2)) {
        EXPECT_EQ(file, std::string(3000, 'A'));
    }
    EXPECT_EQ(info.NextRandom(), 346);
}

// One draw per slot, taken modulo the pool size; with LF newlines every slot is one byte.
TEST_F(ContentFileTest, RandomTextPicksOnePoolCharacterPerDraw) {
    EnableOnly({kNewlineIndex, kCapitalA, kCapitalB});
    info.SetRandomWrite(true);
    info.SeedRandom(777);
    ModelRandom model(777);
    const std::string pool = "\nAB";
    const std::vector<std::string> files = Write("2000", kByte, kText, 2);
    for (const std::string& file : files) {
        std::string expected;
        for (int i = 0; i < 2000; ++i) {
            expected += pool[model.Next() % 3];
        }
        EXPECT_EQ(file, expected);
    }
}

// The random source is never reset: the second file continues the first, and the next run
// continues where the last one stopped.
TEST_F(ContentFileTest, RandomBinaryContinuesTheSequenceAcrossFilesAndRuns) {
    info.SetRandomWrite(true);
    info.SeedRandom(12345);
    ModelRandom model(12345);
    auto nextBytes = [&model](size_t count) {
        std::string bytes;
        for (size_t i = 0; i < count; ++i) {
            bytes += static_cast<char>(model.Next() % 256);
        }
        return bytes;
    };
    const std::vector<std::string> firstRun = Write("1500", kByte, kBinary, 2);
    ASSERT_EQ(firstRun.size(), 2u);
    EXPECT_EQ(firstRun[0], nextBytes(1500));
    EXPECT_EQ(firstRun[1], nextBytes(1500));
    EXPECT_EQ(WriteOne("1500", kByte, kBinary), nextBytes(1500));
}

}  // namespace
}  // namespace padmill
