// padmill-cli as scripts use it: names relative to the current directory, standard output,
// checksums, the seed used, why a write failed, and the storage check before a run.
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "CliRun.h"
#include "Messages.h"
#include "run/StartCommand.h"
#include "run/StorageCheck.h"
#include "run/outputFilesThread.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

namespace fs = std::filesystem;

// Output of a shell command run in directory, and its exit status.
struct ShellResult {
    // As pclose returns it: a wait status, not a plain exit code, or -1 when the pipe could not be
    // opened. Comparing it with 0 is the portable test for success.
    int status;
    std::string output;
};

ShellResult Shell(const std::string& directory, const std::string& command) {
    // A failed cd keeps the command from running and gives a nonzero status. The directory stands
    // in single quotes, so its name must hold none. The redirection at the end binds to the last
    // simple command only, which in a pipeline is its last stage.
    const std::string line = "cd '" + directory + "' && " + command + " 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, {}};
    }
    std::string output;
    char buffer[4096];
    // Reading to the end before pclose matters: pclose waits for the shell, and a shell still
    // writing into a full pipe would never end.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, n);
    }
    return {::pclose(pipe), output};
}

// A file system mounted on a fresh directory for one test (root only), unmounted afterwards.
class Mount {
public:
    // A tmpfs of size bytes.
    static std::unique_ptr<Mount> SmallTmpfs(const std::string& at, unsigned long bytes) {
        fs::create_directory(at);
        const std::string options = "size=" + std::to_string(bytes);
        // Without the right to mount, the result is null and the caller skips its test instead of
        // failing it.
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return nullptr;
        }
        return std::make_unique<Mount>(at);
    }
    // source seen read-only at at.
    static std::unique_ptr<Mount> ReadOnlyBind(const std::string& source, const std::string& at) {
        fs::create_directory(at);
        if (::mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return nullptr;
        }
        // The owner is made before the remount, so that a failed remount still unmounts the bind
        // on the way out.
        auto mounted = std::make_unique<Mount>(at);
        // Linux ignores the read-only flag on the call that creates a bind mount, so it takes this
        // second call. Only the view at this path becomes read-only; the source directory stays
        // writable.
        if (::mount(nullptr, at.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return nullptr;
        }
        return mounted;
    }

    // Takes over a mount that already exists at the path; it mounts nothing itself. It is public
    // because std::make_unique has to reach it.
    explicit Mount(std::string at) : at(std::move(at)) {}
    // A test holds its Mount as a local variable, so this runs before the fixture and its
    // temporary directory are destroyed.
    ~Mount() { (void)::umount(at.c_str()); }

private:
    std::string at;
};

// The tests run in dir/work, with dir/work/sub beside the files.
class ScriptUse : public TempDirTest {
protected:
    void SetUp() override { fs::create_directories(dir.File("work/sub")); }
    // The setup is taken by value and its working directory is overwritten, so callers set only
    // what differs, such as a closed standard output.
    CliResult RunIn(const std::vector<std::string>& arguments, ChildSetup setup = {}) {
        setup.workingDirectory = dir.File("work");
        return RunCli(arguments, setup);
    }
};

TEST_F(ScriptUse, RelativeNamesAreTakenFromTheCurrentDirectory) {
    // Each pair is the argument and the place of the file it must make, seen from the temporary
    // directory. "../up.txt" must land beside work, and the spaces around the last name are
    // dropped.
    const std::vector<std::pair<std::string, std::string>> cases{{"bare.txt", "work/bare.txt"},
                                                                 {"./dot.txt", "work/dot.txt"},
                                                                 {"sub/inner.txt", "work/sub/inner.txt"},
                                                                 {"../up.txt", "up.txt"},
                                                                 {" spaced.txt ", "work/spaced.txt"}};
    for (const auto& [argument, made] : cases) {
        const CliResult result = RunIn({argument, "-s", "10", "-q"});
        EXPECT_EQ(result.exitCode, 0) << argument << ": " << result.err;
        EXPECT_EQ(ReadBytes(dir.File(made)).size(), 10u) << argument;
    }
    // A name already taken is refused before the run with status 2, not 1, and the old content
    // must survive.
    WriteBytes(dir.File("work/exists.txt"), "kept");
    const CliResult refused = RunIn({"exists.txt"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, Line(StartRefusalText({StartRefusalReason::kFilesUnavailable})));
    EXPECT_EQ(ReadBytes(dir.File("work/exists.txt")), "kept");
}

// The unit after the number sets the size exactly as --unit and --kilo do.
TEST_F(ScriptUse, ASizeWithItsUnitWritesTheSameBytesAsTheUnitOption) {
    // With the default kilo of 1024, "3KB" is 3072 bytes and "2 MiB" is 2097152. An exponent is
    // read before the unit, so "1e2b" is 100 bytes, the same as a bare 100.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases{
        {{"-s", "3KB"}, {"-s", "3", "-u", "kbyte"}},
        {{"-s", "3k", "-k", "1000"}, {"-s", "3", "-u", "kbyte", "-k", "1000"}},
        {{"-s", "2 MiB"}, {"-s", "2", "-u", "mbyte"}},
        {{"-s", "1e2b"}, {"-s", "100"}}};
    for (const auto& [withUnit, withOption] : cases) {
        std::vector<std::string> first{"a.bin", "-m", "binary", "-q"};
        first.insert(first.end(), withUnit.begin(), withUnit.end());
        std::vector<std::string> second{"b.bin", "-m", "binary", "-q"};
        second.insert(second.end(), withOption.begin(), withOption.end());
        ASSERT_EQ(RunIn(first).exitCode, 0) << withUnit[1];
        ASSERT_EQ(RunIn(second).exitCode, 0) << withUnit[1];
        const std::string bytes = ReadBytes(dir.File("work/a.bin"));
        // Guards the comparison below, which two empty results would also pass.
        EXPECT_FALSE(bytes.empty());
        // Compared inside EXPECT_TRUE, so a mismatch reports the case and not megabytes of binary
        // data.
        EXPECT_TRUE(bytes == ReadBytes(dir.File("work/b.bin"))) << withUnit[1];
        // The next case uses the same two names, and the program refuses a file that exists.
        fs::remove(dir.File("work/a.bin"));
        fs::remove(dir.File("work/b.bin"));
    }
}

TEST_F(ScriptUse, StandardOutputCarriesTheSameBytesAsTheFileAndNothingElse) {
    // The fixed seed makes the random content repeatable; without it the two runs could not be
    // compared byte for byte.
    const std::vector<std::string> options{"-s", "70000", "-r", "-S", "99", "-l", "crlf"};
    std::vector<std::string> toFile{"file.txt"};
    toFile.insert(toFile.end(), options.begin(), options.end());
    std::vector<std::string> toStream{"-", "--checksum", "sha256"};
    toStream.insert(toStream.end(), options.begin(), options.end());
    ASSERT_EQ(RunIn(toFile).exitCode, 0);
    const CliResult streamed = RunIn(toStream);
    ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
    EXPECT_TRUE(streamed.out == ReadBytes(dir.File("work/file.txt")));
    // The tool prints the digest, two spaces and the name; the first 64 characters are the SHA-256
    // digest in hexadecimal.
    const std::string sum = Shell(dir.File("work"), "sha256sum file.txt").output.substr(0, 64);
    // With the content on standard output, both the closing message and the checksum line move to
    // standard error, and the checksum names the stream "-".
    EXPECT_EQ(streamed.err, Line(ClosingMessageText(RunOutcome::kCreated)) + Line(sum + "  -"));
    // Shows that "-" was not taken as a file name and that streaming left no other file behind.
    EXPECT_EQ(EntriesIn(dir.File("work")), (std::vector<std::string>{"file.txt", "sub"}));
}

// How standard output is written whatever --io and --sync say: through the page cache (the
// descriptor's flags belong to the shell), synced where it is a file, and a pipe has nothing to
// sync. The checksum covers exactly the bytes that went out.
struct StreamCase {
    const char* name;
    // Appended after the content options and given to the streaming run only, so the reference
    // file is made without them.
    std::vector<std::string> writeOptions;
    bool pipe;  // standard output is a pipe; otherwise a file
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const StreamCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one ScriptUse already has.
class StreamWriteOptions : public ScriptUse, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamWriteOptions, CarryTheSameBytesAndTheirChecksum) {
    const StreamCase& c = GetParam();
    // The odd size is no multiple of any even block size, so the content cannot end on an aligned
    // block, which matters to the cases that ask for direct writes.
    const std::vector<std::string> content{"-s", "1100005", "-r", "-S", "7", "-l", "crlf"};
    std::vector<std::string> toFile{"file.txt", "-q"};
    toFile.insert(toFile.end(), content.begin(), content.end());
    ASSERT_EQ(RunIn(toFile).exitCode, 0);
    const std::string expected = ReadBytes(dir.File("work/file.txt"));
    const std::string sum = Shell(dir.File("work"), "sha256sum file.txt").output.substr(0, 64);

    std::vector<std::string> toStream{"-", "--checksum", "sha256"};
    toStream.insert(toStream.end(), content.begin(), content.end());
    toStream.insert(toStream.end(), c.writeOptions.begin(), c.writeOptions.end());
    CliResult streamed{};
    if (c.pipe) {
        // The emulator prefix is left unquoted so that the shell may split it into a command and
        // its arguments; the program's path and each argument are quoted.
        std::string command = std::string(PADMILL_CLI_EMULATOR) + " '" + PADMILL_CLI_PATH + "'";
        for (const std::string& argument : toStream) {
            command += " '" + argument + "'";
        }
        // A pipeline's status is that of its last stage, here cat, so the program's own status is
        // saved to a file inside the braces. Its standard error goes to another file, which keeps
        // it out of both the piped bytes and the shell's output.
        const ShellResult shell =
            Shell(dir.File("work"), "{ " + command + " 2>err; echo $? >status; } | cat >piped");
        // Speaks only for cat and the shell; the program's status is checked further down,
        // together with that of the other branch.
        ASSERT_EQ(shell.status, 0) << shell.output;
        streamed = {std::stoi(ReadBytes(dir.File("work/status"))), ReadBytes(dir.File("work/piped")),
                    ReadBytes(dir.File("work/err"))};
    } else {
        streamed = RunIn(toStream);
    }
    ASSERT_EQ(streamed.exitCode, 0) << streamed.err;
    EXPECT_EQ(streamed.out.size(), expected.size());
    EXPECT_TRUE(streamed.out == expected);
    EXPECT_EQ(streamed.err, Line(ClosingMessageText(RunOutcome::kCreated)) + Line(sum + "  -"));
}

// "direct" appears with both a file and a pipe, and "--sync" with a pipe as well: all four cases
// must succeed and give the same bytes and messages.
INSTANTIATE_TEST_SUITE_P(
    StandardOutput, StreamWriteOptions,
    ::testing::Values(StreamCase{"FileDirectSynced", {"--io", "direct", "--sync"}, false},
                      StreamCase{"PipeDirectSynced", {"--io", "direct", "--sync"}, true},
                      StreamCase{"PipeBufferedSynced", {"--io", "buffered", "--sync"}, true},
                      StreamCase{"PipeAuto", {"--io", "auto"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A reader of standard output that went away ends the run as SIGPIPE ends a generator in a pipe,
// status 141 and no further word, but by its own hand, whether the output is the content, the
// closing message or the checksums; a closed standard output fails the run: exit 1 with
// the write-failure message and the reason.
TEST_F(ScriptUse, AStandardOutputThatCannotBeWrittenFailsTheRun) {
    for (const bool quiet : {true, false}) {
        // Here the content itself meets the missing reader, so --quiet makes no difference to the
        // outcome.
        std::vector<std::string> arguments{"-", "-s", "5", "-u", "mb"};
        if (quiet) {
            arguments.push_back("-q");
        }
        const CliResult gone = RunIn(arguments, {.stdoutReaderGone = true});
        // 141 is 128 + 13, the status a shell reports for a process ended by SIGPIPE, which is
        // signal 13.
        EXPECT_EQ(gone.exitCode, 141) << quiet;
        EXPECT_EQ(gone.err, "") << quiet;
    }

    // The content goes to made.txt, so only the closing message needs standard output. The file is
    // complete at its default 1024 bytes, yet the run counts as failed.
    const CliResult closedForMessage = RunIn({"made.txt"}, {.stdoutClosed = true});
    EXPECT_EQ(closedForMessage.exitCode, 1);
    EXPECT_EQ(closedForMessage.err, Line(ClosingMessageText(RunOutcome::kFailed)) +
                                        Line("padmill-cli: -: 不正なファイル記述子です"));
    EXPECT_EQ(ReadBytes(dir.File("work/made.txt")).size(), 1024u);

    const CliResult goneForMessage = RunIn({"other.txt"}, {.stdoutReaderGone = true});
    EXPECT_EQ(goneForMessage.exitCode, 141);
    EXPECT_EQ(goneForMessage.err, "");
    EXPECT_EQ(ReadBytes(dir.File("work/other.txt")).size(), 1024u);

    // Checksum lines take standard output, so the closing message goes to standard error and is
    // still seen there. Only the checksum line then meets the missing reader.
    const CliResult goneForChecksum =
        RunIn({"summed.txt", "--checksum", "sha256"}, {.stdoutReaderGone = true});
    EXPECT_EQ(goneForChecksum.exitCode, 141);
    EXPECT_EQ(goneForChecksum.err, Line(ClosingMessageText(RunOutcome::kCreated)));
    EXPECT_EQ(ReadBytes(dir.File("work/summed.txt")).size(), 1024u);
}

// Files made whose checksum lines cannot be written: one message says both, and the status is the
// one --verify gives a report it cannot write, whether or not the run is quiet.
TEST_F(ScriptUse, ChecksumsThatCannotBeWrittenAreAFailedReport) {
    for (const bool quiet : {false, true}) {
        const std::string name = quiet ? "quiet.txt" : "told.txt";
        std::vector<std::string> arguments{name, "--checksum", "sha256"};
        if (quiet) {
            arguments.push_back("-q");
        }
        const CliResult full = RunIn(arguments, {.stdoutFull = true});
        EXPECT_EQ(full.exitCode, 2) << quiet;
        EXPECT_EQ(full.err, Line("ファイルは作成しましたが、チェックサムを標準出力に書き出せませんでした: "
                                 "デバイスに空き領域がありません"))
            << quiet;
        EXPECT_EQ(ReadBytes(dir.File("work/" + name)).size(), 1024u) << quiet;
    }
}

class Checksum : public ScriptUse, public ::testing::WithParamInterface<std::string> {};

// The lines are those of the system's own tool, which also checks them.
TEST_P(Checksum, LinesMatchTheSystemToolAndPassItsCheck) {
    // The parameter serves twice: as the value of --checksum and, with "sum" added, as the name of
    // the system tool, such as sha256sum.
    const std::string algorithm = GetParam();
    const CliResult result = RunIn(
        {"sub/sums.bin", "-n", "3", "-s", "3", "-u", "mb", "-m", "binary", "-r", "--checksum", algorithm});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, Line(ClosingMessageText(RunOutcome::kCreated)));
    const std::string tool = algorithm + "sum";
    // The names are quoted because the shell would otherwise read "[0]" as a pattern.
    const ShellResult expected =
        Shell(dir.File("work"), tool + " 'sub/sums[0].bin' 'sub/sums[1].bin' 'sub/sums[2].bin'");
    ASSERT_EQ(expected.status, 0) << expected.output;
    EXPECT_EQ(result.out, expected.output);

    WriteBytes(dir.File("work/list"), result.out);
    // --strict makes the tool fail on a badly formed line as well, which it would otherwise only
    // warn about.
    const ShellResult check = Shell(dir.File("work"), tool + " -c --strict list");
    EXPECT_EQ(check.status, 0) << check.output;
}

// A name with a newline, a backslash or a carriage return is written as the tool writes it, and the
// tool's check reads it back; so are the checksums of what --verify read.
TEST_P(Checksum, LinesOfNamesTheToolEscapesPassItsCheck) {
    const std::string algorithm = GetParam();
    const std::string tool = algorithm + "sum";
    const std::vector<std::string> run{"x\ny\\z\rw.txt", "-n", "2", "-s", "10", "--checksum", algorithm};
    const CliResult made = RunIn(run);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ShellResult expected = Shell(dir.File("work"), tool + " x*");
    ASSERT_EQ(expected.status, 0) << expected.output;
    EXPECT_EQ(made.out, expected.output);

    std::vector<std::string> verify = run;
    verify.insert(verify.end(), {"--verify", "-q"});
    const CliResult verified = RunIn(verify);
    ASSERT_EQ(verified.exitCode, 0) << verified.err;
    EXPECT_EQ(verified.out, made.out);

    WriteBytes(dir.File("work/list"), made.out);
    const ShellResult check = Shell(dir.File("work"), tool + " -c --strict list");
    EXPECT_EQ(check.status, 0) << check.output;
}

INSTANTIATE_TEST_SUITE_P(Algorithms, Checksum, ::testing::Values("sha256", "md5", "sha1"));

// Random content and noise alike; the files of a noise run are streams of their own.
TEST_F(ScriptUse, VerboseTellsASeedThatMakesTheFilesAgain) {
    for (const std::vector<std::string>& content : {std::vector<std::string>{"-m", "binary", "-r"},
                                                    std::vector<std::string>{"-m", "noise", "-n", "2"}}) {
        fs::remove_all(dir.File("work"));
        fs::create_directories(dir.File("work/sub"));
        const bool noise = content[1] == "noise";
        std::vector<std::string> first{"first.bin", "-s", "4", "-u", "kb", "-v"};
        first.insert(first.end(), content.begin(), content.end());
        const CliResult made = RunIn(first);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const std::string prefix = "乱数のシード: ";
        ASSERT_TRUE(made.err.starts_with(prefix)) << made.err;
        const std::string seed = made.err.substr(prefix.size(), made.err.find('\n') - prefix.size());
        const std::string finished = noise ? Line("作成しました: first[0].bin (4096バイト)") +
                                                 Line("作成しました: first[1].bin (4096バイト)")
                                           : Line("作成しました: first.bin (4096バイト)");
        EXPECT_EQ(made.err, Line(prefix + seed) + finished);
        EXPECT_EQ(made.out, Line(ClosingMessageText(RunOutcome::kCreated)));

        std::vector<std::string> again{"again.bin", "-s", "4", "-u", "kb", "-S", seed, "-q"};
        again.insert(again.end(), content.begin(), content.end());
        ASSERT_EQ(RunIn(again).exitCode, 0);
        for (const char* name :
             noise ? std::vector<const char*>{"[0].bin", "[1].bin"} : std::vector<const char*>{".bin"}) {
            EXPECT_TRUE(ReadBytes(dir.File(std::string("work/first") + name)) ==
                        ReadBytes(dir.File(std::string("work/again") + name)))
                << name;
        }
        if (noise) {
            EXPECT_FALSE(ReadBytes(dir.File("work/first[0].bin")) ==
                         ReadBytes(dir.File("work/first[1].bin")));
        }
    }
}

// Failures made real; the reason line names the file as it was given, and the system's reason in
// Japanese, as under the C locale.
TEST_F(ScriptUse, AFailedWriteSaysWhichFileAndWhy) {
    // Longer than the 255 bytes Linux file systems commonly allow for one name, so the failure
    // comes from creating the file.
    const std::string longName(300, 'n');
    const CliResult tooLong = RunIn({longName});
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_EQ(tooLong.err, Line(ClosingMessageText(RunOutcome::kFailed)) +
                               Line("padmill-cli: " + longName + ": ファイル名が長すぎます"));

    // Unlike an existing regular file, which is refused with status 2, a directory under that name
    // fails the run with status 1.
    const CliResult directory = RunIn({"sub"});
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_EQ(directory.err,
              Line(ClosingMessageText(RunOutcome::kFailed)) + Line("padmill-cli: sub: ディレクトリです"));

    // A read-only mount stops root too, whereas permission bits would not, and the test needs root
    // to mount. The cases above need no mount and have already run when this one skips.
    const auto readOnly = Mount::ReadOnlyBind(dir.File("work/sub"), dir.File("readonly"));
    if (!readOnly) {
        GTEST_SKIP() << "mounting needs root";
    }
    const CliResult refused = RunIn({"../readonly/x.bin"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, Line(ClosingMessageText(RunOutcome::kFailed)) +
                               Line("padmill-cli: ../readonly/x.bin: 読み込み専用のファイルシステムです"));
}

// A small tmpfs: the run is refused before its first file unless --force, which then fills the
// disk and keeps what was written.
TEST_F(ScriptUse, TooLittleSpaceIsRefusedFirstUnlessForced) {
    constexpr unsigned long kDiskBytes = 1024 * 1024;
    const auto disk = Mount::SmallTmpfs(dir.File("small"), kDiskBytes);
    if (!disk) {
        GTEST_SKIP() << "mounting needs root";
    }
    const std::vector<std::string> run{"../small/big.bin", "-n", "2", "-s", "1", "-u", "mb", "-m", "binary"};
    const CliResult refused = RunIn(run);
    EXPECT_EQ(refused.exitCode, 2);
    const std::optional<StorageShortfall> shortfall = CheckStorage(dir.File("small"), 1048576, 2);
    ASSERT_TRUE(shortfall.has_value());
    EXPECT_EQ(shortfall->neededBytes, 2u * 1048576);
    EXPECT_EQ(shortfall->availableBytes, kDiskBytes);
    EXPECT_EQ(refused.err, Line(StorageShortfallText(*shortfall)) + Line(ForceHintText()));
    EXPECT_TRUE(EntriesIn(dir.File("small")).empty());

    std::vector<std::string> forced = run;
    forced.push_back("--force");
    const CliResult full = RunIn(forced);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, Line(ClosingMessageText(RunOutcome::kFailed)) +
                            Line("padmill-cli: ../small/big[1].bin: デバイスに空き領域がありません") +
                            Line(KeptFilesText(
                                {{"../small/big[0].bin", 1048576, true}, {"../small/big[1].bin", 0, false}},
                                [](const std::string& name) { return name; })));
    EXPECT_EQ(ReadBytes(dir.File("small/big[0].bin")).size(), 1048576u);
}

}  // namespace
}  // namespace padmill::test
