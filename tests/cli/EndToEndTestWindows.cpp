#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CliProcess.h"
#include "Messages.h"
#include "platform/PathSyntax.h"
#include "run/StartCommand.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

// The tests run in dir\work, with dir\work\sub beside the files.
class WindowsCli : public TempDirTest {
protected:
    void SetUp() override { std::filesystem::create_directories(Utf8Path(dir.File("work/sub"))); }
    CliResult RunIn(const std::vector<std::string>& arguments) {
        return RunCli(arguments, ChildSetup{.workingDirectory = dir.File("work")});
    }
};

// Standard output is binary: text content with LF line ends reaches it byte for byte, no LF
// becoming CR LF, exactly as the file of the same run.
TEST_F(WindowsCli, StandardOutputKeepsEveryByte) {
    const std::vector<std::string> options{"-s", "70000", "-r", "-S", "99", "-l", "lf", "-q"};
    std::vector<std::string> toFile{"file.txt"};
    toFile.insert(toFile.end(), options.begin(), options.end());
    std::vector<std::string> toStream{"-"};
    toStream.insert(toStream.end(), options.begin(), options.end());
    ASSERT_EQ(RunIn(toFile).exitCode, 0);
    const CliResult streamed = RunIn(toStream);
    ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
    EXPECT_EQ(streamed.out.size(), 70000u);
    EXPECT_TRUE(streamed.out == ReadBytes(dir.File("work/file.txt")));
    EXPECT_EQ(streamed.out.find('\r'), std::string::npos);
}

// Relative names are taken from the current directory, with either separator; a Japanese name is
// written as typed and told back in UTF-8.
TEST_F(WindowsCli, NamesAsTyped) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"sub\\back.txt", "work/sub/back.txt"},
        {"sub/forward.txt", "work/sub/forward.txt"},
        {"..\\up.txt", "up.txt"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt", "work/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.txt"}};
    for (const auto& [argument, made] : cases) {
        const CliResult result = RunIn({argument, "-s", "10", "-v"});
        EXPECT_EQ(result.exitCode, 0) << argument << ": " << result.err;
        EXPECT_EQ(ReadBytes(dir.File(made)).size(), 10u) << argument;
        EXPECT_NE(result.err.find(argument), std::string::npos) << result.err;
    }
}

// A device name or a stream is refused before anything is written.
TEST_F(WindowsCli, NamesWindowsWouldTakeForSomethingElseAreRefused) {
    for (const char* name : {"CON", "nul.txt", "COM1", "out.", "file.txt:stream"}) {
        const CliResult result = RunIn({name, "-s", "10"});
        EXPECT_EQ(result.exitCode, 2) << name;
        EXPECT_EQ(result.err, Line(StartRefusalText({StartRefusalReason::kNameNotCreatable}))) << name;
    }
    EXPECT_EQ(EntriesIn(dir.File("work")), std::vector<std::string>{"sub"});
}

// A directory as the path is no file to create: the run fails and says so.
TEST_F(WindowsCli, ADirectoryAsThePathFailsTheRun) {
    const CliResult result = RunIn({"sub", "-s", "10"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, Line(ClosingMessageText(RunOutcome::kFailed)) +
                              Line("padmill-cli: " +
                                   WriteFailureText("sub", std::make_error_code(std::errc::is_a_directory))));
    EXPECT_TRUE(std::filesystem::is_empty(Utf8Path(dir.File("work/sub"))));
}

}  // namespace
}  // namespace padmill::test
