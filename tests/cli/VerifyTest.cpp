// padmill-cli --verify against files the program made and then changed, as a transfer may change them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CliProcess.h"
#include "ConsoleHost.h"
#include "Messages.h"
#include "VerifyRun.h"
#include "platform/ReadableFile.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

namespace fs = std::filesystem;

// What happens to the made files before they are verified.
enum class Change { kNone, kFlipFirstByte, kFlipMiddleByte, kFlipLastByte, kTruncate, kExtend, kRemoveLast };

struct VerifyCase {
    const char* name;
    std::vector<std::string> options;  // of the run that makes the files, and of --verify
    std::string verifySeed;            // --verify's own seed, in place of the run's (a wrong seed)
    // Cases that leave this out verify the files just as they were made.
    Change change = Change::kNone;
};

void PrintTo(const VerifyCase& verifyCase, std::ostream* out) {
    *out << verifyCase.name;
}

// The first list is taken by value and extended, so shared lists such as kRandomBinary stay
// unchanged.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A single file keeps its plain name; several are numbered from 0, as in "f[2].bin" for the third.
// The numbered form is built on "f", so base has to be "f.bin".
std::string NameOfFile(const std::string& base, int index, int count) {
    return count == 1 ? base : "f[" + std::to_string(index) + "].bin";
}

// Why the file at path cannot be read, as the platform words it.
std::error_code ReasonUnreadable(const std::string& path) {
    // Opens the file with the platform's own reader and keeps only the error, so the expected text
    // follows the system. The file must already be missing or unreadable when this is called.
    std::error_code error;
    (void)DiskFilesToRead().Open(path, error);
    return error;
}

class Verify : public TempDirTest, public ::testing::WithParamInterface<VerifyCase> {
protected:
    CliResult Run(const std::vector<std::string>& arguments) {
        ChildSetup setup;
        setup.workingDirectory = dir.Path();
        return RunCli(arguments, setup);
    }

    // Applies the change to the file; returns the check the file should get.
    FileCheck Apply(Change change, const std::string& name, FileCheck check) {
        const std::string path = dir.File(name);
        std::string bytes = ReadBytes(path);
        // Taken before the change, since it is the size the verifier should expect whatever
        // happens to the file.
        check.expectedBytes = bytes.size();
        // Turns over all eight bits, so the new byte differs whatever the old one was: 0x20
        // becomes 0xDF. The old value is recorded before it is overwritten, and the offset counts
        // from 0.
        const auto flip = [&](size_t at) {
            check.verdict = FileVerdict::kDiffers;
            check.offset = at;
            check.expected = static_cast<uint8_t>(bytes[at]);
            check.found = static_cast<uint8_t>(~bytes[at]);
            bytes[at] = static_cast<char>(check.found);
        };
        switch (change) {
            case Change::kNone:
                // Nothing is written back, and the verdict stays as a new FileCheck has it.
                return check;
            case Change::kFlipFirstByte:
                flip(0);
                break;
            case Change::kFlipMiddleByte:
                // For the 3 MiB files of kRandomBinary this is 1572864 + 3 = 1572867, just past
                // the exact middle.
                flip(bytes.size() / 2 + 3);
                break;
            case Change::kFlipLastByte:
                flip(bytes.size() - 1);
                break;
            case Change::kTruncate:
                // The file must hold at least 1000 bytes, or the unsigned subtraction wraps round.
                // In the table 1048576 bytes become 1047576.
                bytes.resize(bytes.size() - 1000);
                check.verdict = FileVerdict::kWrongSize;
                check.bytes = bytes.size();
                break;
            case Change::kExtend:
                // Leaves the original bytes intact and adds 4, so only the size can give the
                // change away.
                bytes += "tail";
                check.verdict = FileVerdict::kWrongSize;
                check.bytes = bytes.size();
                break;
            case Change::kRemoveLast:
                fs::remove(path);
                check.verdict = FileVerdict::kUnreadable;
                // Asked after the removal, so that the error is the one the verifier will meet.
                check.error = ReasonUnreadable(path);
                // Returns here because the write below would create the file again.
                return check;
        }
        WriteBytes(path, bytes);
        return check;
    }
};

TEST_P(Verify, TellsEachFileAsItIs) {
    const VerifyCase& param = GetParam();
    std::vector<std::string> makeArguments = Joined({"f.bin", "-q"}, param.options);
    ASSERT_EQ(Run(makeArguments).exitCode, 0);
    int count = 1;
    for (size_t i = 0; i + 1 < param.options.size(); ++i) {
        if (param.options[i] == "-n") {
            count = std::stoi(param.options[i + 1]);
        }
    }
    std::string expectedOut;
    bool allMatch = true;
    for (int i = 0; i < count; ++i) {
        const std::string name = NameOfFile("f.bin", i, count);
        // The first file of several, or the one file, takes the change; a removal takes the last.
        const bool changed = param.change == Change::kRemoveLast ? i + 1 == count : i == 0;
        FileCheck check;
        check.path = dir.File(name);
        check = Apply(changed ? param.change : Change::kNone, name, check);
        if (!param.verifySeed.empty()) {
            continue;  // a wrong seed: every random file differs somewhere
        }
        allMatch = allMatch && check.verdict == FileVerdict::kMatches;
        expectedOut += Line(FileCheckText(check, name));
    }
    std::vector<std::string> verifyOptions = param.options;
    if (!param.verifySeed.empty()) {
        *(std::find(verifyOptions.begin(), verifyOptions.end(), "-S") + 1) = param.verifySeed;
    }
    const CliResult verified = Run(Joined({"--verify", "f.bin"}, verifyOptions));
    EXPECT_EQ(verified.err, "");
    if (!param.verifySeed.empty()) {
        EXPECT_EQ(verified.exitCode, 1);
        EXPECT_NE(verified.out.find(" 0x"), std::string::npos) << verified.out;
        return;
    }
    EXPECT_EQ(verified.exitCode, allMatch ? 0 : 1);
    EXPECT_EQ(verified.out, expectedOut);
}

const std::vector<std::string> kRandomBinary{"-m", "binary", "-r", "-S", "4242", "-s", "3", "-u", "mbyte"};
// Noise of both shares on a grid that cuts kilo and mega blocks of 1000 bytes anywhere.
const std::vector<std::string> kShapedNoise{
    "-m", "noise",          "-S", "9",           "-k", "1000", "-s", "2003", "-u", "kb", "--block",
    "8K", "--compressible", "30", "--duplicate", "40"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Verify,
    ::testing::Values(
        VerifyCase{"SequentialText", {"-s", "5000"}, {}},
        VerifyCase{"RandomTextCrLf", {"-r", "-S", "7", "-l", "crlf", "-c", "a-c,newline", "-s", "70000"}, {}},
        VerifyCase{"CountingKilo1024", {"-m", "binary", "-s", "1500", "-u", "kbyte"}, {}},
        VerifyCase{"CountingKilo1000", {"-m", "binary", "-k", "1000", "-s", "2500", "-u", "kbyte"}, {}},
        VerifyCase{"RandomTextKilo1000", {"-r", "-S", "3", "-k", "1000", "-s", "1003", "-u", "kbyte"}, {}},
        VerifyCase{"ByteFormat", {"-m", "byte", "-b", "7F", "-s", "3", "-u", "mbyte"}, {}},
        VerifyCase{"ByteFormatAskedRandomNeedsNoSeed",
                   {"-m", "byte", "-b", "7F", "-r", "-s", "3", "-u", "mbyte"},
                   {}},
        VerifyCase{"SeveralFilesOfARandomRun", Joined(kRandomBinary, {"-n", "3"}), {}},
        VerifyCase{
            "FirstOfSeveralFilesDiffers", Joined(kRandomBinary, {"-n", "3"}), {}, Change::kFlipFirstByte},
        VerifyCase{"FlippedByteInTheFirstBlock", kRandomBinary, {}, Change::kFlipFirstByte},
        VerifyCase{"FlippedByteInTheMiddleBlock", kRandomBinary, {}, Change::kFlipMiddleByte},
        VerifyCase{"FlippedByteInTheLastBlock", kRandomBinary, {}, Change::kFlipLastByte},
        VerifyCase{"TruncatedFile", {"-s", "1", "-u", "mbyte", "-l", "crlf"}, {}, Change::kTruncate},
        VerifyCase{"LongerFile", {"-s", "1", "-u", "mbyte"}, {}, Change::kExtend},
        VerifyCase{"MissingFileAfterOthers", Joined(kRandomBinary, {"-n", "3"}), {}, Change::kRemoveLast},
        VerifyCase{"WrongSeed", Joined(kRandomBinary, {"-n", "2"}), "4243"},
        VerifyCase{"SeveralFilesOfNoise", Joined(kShapedNoise, {"-n", "3"}), {}},
        VerifyCase{"FlippedByteInTheMiddleOfNoise", kShapedNoise, {}, Change::kFlipMiddleByte},
        VerifyCase{"FlippedLastByteOfNoise", Joined(kShapedNoise, {"-n", "2"}), {}, Change::kFlipLastByte},
        VerifyCase{"NoiseOfAWrongSeed", Joined(kShapedNoise, {"-n", "2"}), "10"}),
    [](const ::testing::TestParamInfo<VerifyCase>& info) { return std::string(info.param.name); });

class VerifyUse : public TempDirTest {
protected:
    CliResult Run(const std::vector<std::string>& arguments) {
        ChildSetup setup;
        setup.workingDirectory = dir.Path();
        return RunCli(arguments, setup);
    }
};

// --quiet prints only what failed; a random run without its seed cannot be made again, nor several
// files read from standard input.
TEST_F(VerifyUse, QuietTellsOnlyFailuresAndRandomContentNeedsTheSeed) {
    ASSERT_EQ(Run({"f.bin", "-q", "-n", "2", "-s", "100"}).exitCode, 0);
    fs::remove(dir.File("f[1].bin"));
    const CliResult quiet = Run({"--verify", "-q", "-n", "2", "-s", "100", "f.bin"});
    EXPECT_EQ(quiet.exitCode, 1);
    FileCheck missing;
    missing.path = dir.File("f[1].bin");
    missing.verdict = FileVerdict::kUnreadable;
    missing.error = ReasonUnreadable(missing.path);
    EXPECT_EQ(quiet.out, Line(FileCheckText(missing, "f[1].bin")));

    for (const char* mode : {"text", "noise"}) {
        const std::vector<std::string> random =
            std::string(mode) == "noise" ? std::vector<std::string>{} : std::vector<std::string>{"-r"};
        const CliResult noSeed = Run(Joined({"--verify", "-m", mode, "-s", "100", "f[0].bin"}, random));
        EXPECT_EQ(noSeed.exitCode, 2) << mode;
        EXPECT_EQ(noSeed.out, "") << mode;
        EXPECT_EQ(noSeed.err, Line(VerifyNeedsSeedText())) << mode;
    }

    const CliResult severalFromInput = Run({"--verify", "-n", "2", "-"});
    EXPECT_EQ(severalFromInput.exitCode, 2);
    EXPECT_EQ(severalFromInput.err, Line(OneFileFromInputText()));
}

// The differing byte is numbered as cmp numbers it, the first being byte 1, and the line tells the
// expected byte before the one found, in either language.
TEST_F(VerifyUse, ADifferingByteIsNumberedFromOne) {
    ASSERT_EQ(Run({"f.txt", "-q", "-s", "5000"}).exitCode, 0);
    std::string bytes = ReadBytes(dir.File("f.txt"));
    // The expected lines below name 0x20, so the test first makes sure the generated text has a
    // space there.
    ASSERT_EQ(bytes[2], '\x20');
    // Index 2 is byte 3 when counting from one, and 'X' is 0x58.
    bytes[2] = 'X';
    WriteBytes(dir.File("f.txt"), bytes);
    const std::vector<std::pair<std::string, std::string>> languages{
        {"LANG=ja_JP.UTF-8", "f.txt: 3バイト目が違います（期待値 0x20、実際 0x58）"},
        {"LANG=en_US.UTF-8", "f.txt: differs at byte 3 (expected 0x20, found 0x58)"}};
    for (const auto& [locale, line] : languages) {
        ChildSetup setup;
        setup.workingDirectory = dir.Path();
        setup.locale = {locale};
        // The changed file is only read, so the same one serves both languages.
        const CliResult verified = RunCli({"--verify", "-s", "5000", "f.txt"}, setup);
        EXPECT_EQ(verified.exitCode, 1) << locale;
        EXPECT_EQ(verified.out, Line(line));
    }
}

// A verdict or a checksum that cannot be written is no report: the reason on standard error and
// status 2; a reader that went away ends it quietly with 141. Quiet with every file matching has
// nothing to write.
TEST_F(VerifyUse, AReportThatCannotBeWrittenFailsTheCheck) {
    ASSERT_EQ(Run({"f.bin", "-q", "-n", "2", "-s", "100"}).exitCode, 0);
    struct Output {
        const char* name;
        ChildSetup setup;
        int exitCode;
        std::string err;
    };
    std::vector<Output> outputs{
        {"closed",
         {.stdoutClosed = true},
         2,
         Line(FailureReasonText("-", std::make_error_code(std::errc::bad_file_descriptor)))},
        {"gone", {.stdoutReaderGone = true}, 141, ""}};
#ifndef _WIN32
    outputs.push_back({"full",
                       {.stdoutFull = true},
                       2,
                       Line(FailureReasonText("-", std::make_error_code(std::errc::no_space_on_device)))});
#endif
    const std::vector<std::string> verify{"--verify", "-n", "2", "-s", "100", "f.bin"};
    for (Output& output : outputs) {
        output.setup.workingDirectory = dir.Path();
        for (const std::vector<std::string>& extra :
             {std::vector<std::string>{}, {"--checksum", "sha256"}, {"-q", "--checksum", "md5"}}) {
            const CliResult result = RunCli(Joined(verify, extra), output.setup);
            EXPECT_EQ(result.exitCode, output.exitCode) << output.name << ' ' << extra.size();
            EXPECT_EQ(result.err, output.err) << output.name << ' ' << extra.size();
        }
        const CliResult quiet = RunCli(Joined(verify, {"-q"}), output.setup);
        EXPECT_EQ(quiet.exitCode, 0) << output.name;
        EXPECT_EQ(quiet.err, "") << output.name;
    }
}

}  // namespace
}  // namespace padmill::test
