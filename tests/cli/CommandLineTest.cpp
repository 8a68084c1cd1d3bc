/*
 * Feeds argument lists to ParseCommandLine and checks the options, texts and exit status that come
 * back. An accepted line is compared with a whole CliOptions, built as the defaults plus the named
 * changes, so an option that also touches an unrelated field fails its case. A refused line must
 * give no options, kExitRefused and an error text that names the culprit. --help and --version
 * give no options either, but they end with kExitCreated and fill the output text instead of the
 * error text.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ExitCode.h"
#include "SizeWithUnit.h"

namespace padmill {
namespace {

// Puts a program name in front, because arguments proper start at argv[1], and passes the count
// with it: two arguments give an argc of 3. The pointers borrow from the caller's strings, so
// arguments must stay alive and unchanged until ParseCommandLine has returned.
ParsedCommandLine Parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"padmill-cli"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Starts from a default CliOptions and lets the lambda change it, so a case spells out only what
// its arguments alter. When a default changes, the cases that rely on it follow without an edit.
CliOptions Changed(const std::function<void(CliOptions&)>& change) {
    CliOptions options;
    change(options);
    return options;
}

// One accepted command line without the program name, and the complete options it must produce. A
// field that the case does not set is still compared, at its default.
struct OptionCase {
    std::vector<std::string> arguments;
    CliOptions expected;
};

// GoogleTest finds this overload through the namespace of OptionCase and uses it to show the
// parameter of a failing case. The quotes keep empty arguments and outer blanks visible, as in
// "-c" "" or "--size" " 5 ".
void PrintTo(const OptionCase& option, std::ostream* out) {
    for (const std::string& argument : option.arguments) {
        *out << '"' << argument << "\" ";
    }
}

class OptionParsing : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionParsing, FillsTheOptions) {
    const ParsedCommandLine parsed = Parse(GetParam().arguments);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // the parse was refused.
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    // The comparison yields a plain bool, so a failure shows the arguments through PrintTo but not
    // which field differs.
    EXPECT_TRUE(*parsed.options == GetParam().expected);
    // Joining the two texts checks with one comparison that both are empty: an accepted line
    // prints neither help nor a warning.
    EXPECT_EQ(parsed.output + parsed.error, "");
}

// The expected boxes for "0-9" come from ParseCharacterSet and not from a written-out list. The
// --chars case therefore proves that the set reaches charEnabled, not which characters the range
// covers.
const CharacterCodes kDigits = *ParseCharacterSet("0-9");

// Counts, sizes and byte codes are kept as text at this stage: " 5 " keeps its blanks, and "-5"
// and "G1" are stored although they are no usable values. Words such as units, modes and newline
// styles match in either letter case. A value may begin with a dash, as in -s -5, and only the
// first "=" separates a long option from its value, so --size=5= stores "5=".
INSTANTIATE_TEST_SUITE_P(
    LongAndShortForms, OptionParsing,
    ::testing::Values(
        OptionCase{{}, CliOptions{}},
        OptionCase{{"/work/out.txt"}, Changed([](CliOptions& o) { o.input.pathText = "/work/out.txt"; })},
        OptionCase{{"--count", "3"}, Changed([](CliOptions& o) { o.input.fileCountText = "3"; })},
        OptionCase{{"-n", "10"}, Changed([](CliOptions& o) { o.input.fileCountText = "10"; })},
        OptionCase{{"--size", " 5 "}, Changed([](CliOptions& o) { o.input.sizeText = " 5 "; })},
        OptionCase{{"-s", "-5"}, Changed([](CliOptions& o) { o.input.sizeText = "-5"; })},
        OptionCase{{"--size=12345678901"}, Changed([](CliOptions& o) { o.input.sizeText = "12345678901"; })},
        OptionCase{{"--size=", "out.txt"}, Changed([](CliOptions& o) {
                       // The "=" with nothing behind it is an empty value, not a missing one. The
                       // parser must not take out.txt as the size, so out.txt remains the path.
                       o.input.sizeText = "";
                       o.input.pathText = "out.txt";
                   })},
        OptionCase{{"--size=5="}, Changed([](CliOptions& o) { o.input.sizeText = "5="; })},
        OptionCase{{"--", "--size="}, Changed([](CliOptions& o) { o.input.pathText = "--size="; })},
        OptionCase{{"--unit", "kbyte"}, Changed([](CliOptions& o) { o.input.sizeUnit = SizeUnit::kKByte; })},
        OptionCase{{"-u", "MB"}, Changed([](CliOptions& o) { o.input.sizeUnit = SizeUnit::kMByte; })},
        OptionCase{{"--unit", "GByte"}, Changed([](CliOptions& o) { o.input.sizeUnit = SizeUnit::kGByte; })},
        OptionCase{{"-u", "b"}, Changed([](CliOptions& o) { o.input.sizeUnit = SizeUnit::kByte; })},
        OptionCase{{"-v", "--force"}, Changed([](CliOptions& o) { o.verbose = o.force = true; })},
        OptionCase{{"--json"}, Changed([](CliOptions& o) { o.json = true; })},
        OptionCase{{"--sparse"}, Changed([](CliOptions& o) { o.write.sparse = true; })},
        OptionCase{{"--checksum", "MD5"}, Changed([](CliOptions& o) { o.checksum = ChecksumKind::kMd5; })},
        OptionCase{{"--checksum=sha256"}, Changed([](CliOptions& o) { o.checksum = ChecksumKind::kSha256; })},
        OptionCase{{"-u", "byte"}, Changed([](CliOptions& o) { o.input.sizeUnit = SizeUnit::kByte; })},
        OptionCase{{"--mode", "binary"}, Changed([](CliOptions& o) { o.input.mode = ContentMode::kBinary; })},
        OptionCase{{"-m", "BYTE"}, Changed([](CliOptions& o) { o.input.mode = ContentMode::kByteFormat; })},
        OptionCase{{"--random"}, Changed([](CliOptions& o) { o.settings.randomWrite = true; })},
        OptionCase{{"-r"}, Changed([](CliOptions& o) { o.settings.randomWrite = true; })},
        OptionCase{{"--newline", "cr"},
                   Changed([](CliOptions& o) { o.settings.newlineType = NewlineStyle::kCr; })},
        OptionCase{{"-l", "CRLF"},
                   Changed([](CliOptions& o) { o.settings.newlineType = NewlineStyle::kCrLf; })},
        OptionCase{{"--kilo", "1000"},
                   Changed([](CliOptions& o) { o.settings.kiloSize = KiloSize::kBytes1000; })},
        OptionCase{{"-k", "1024"},
                   Changed([](CliOptions& o) { o.settings.kiloSize = KiloSize::kBytes1024; })},
        OptionCase{{"--byte", "7f"}, Changed([](CliOptions& o) { o.settings.byteFormatText = "7f"; })},
        OptionCase{{"-b", "0XFF"}, Changed([](CliOptions& o) { o.settings.byteFormatText = "FF"; })},
        OptionCase{{"-b", "G1"}, Changed([](CliOptions& o) { o.settings.byteFormatText = "G1"; })},
        OptionCase{{"--chars", "0-9"},
                   Changed([](CliOptions& o) { o.settings.charEnabled = CharBoxesOf(kDigits); })},
        OptionCase{{"-c", ""}, Changed([](CliOptions& o) { o.settings.charEnabled.fill(false); })},
        OptionCase{{"--seed", "4294967295"}, Changed([](CliOptions& o) { o.seed = 4294967295u; })},
        OptionCase{{"-S", "0"}, Changed([](CliOptions& o) { o.seed = 0u; })},
        OptionCase{{"--quiet"}, Changed([](CliOptions& o) { o.quiet = true; })},
        OptionCase{{"-q"}, Changed([](CliOptions& o) { o.quiet = true; })},
        OptionCase{{"--io", "direct"}, Changed([](CliOptions& o) { o.write.io = IoMode::kDirect; })},
        OptionCase{{"--io", "Buffered"}, Changed([](CliOptions& o) { o.write.io = IoMode::kBuffered; })},
        OptionCase{{"--io=auto", "--sync"}, Changed([](CliOptions& o) { o.write.sync = true; })},
        OptionCase{{"--threads", "1"}, Changed([](CliOptions& o) { o.write.drawThreads = 1; })},
        OptionCase{{"--threads=16"}, Changed([](CliOptions& o) { o.write.drawThreads = 16; })},
        OptionCase{{"-rq", "--", "-out.txt"}, Changed([](CliOptions& o) {
                       // Two short flags may share one dash, so -rq sets both. After "--" nothing
                       // is read as an option, which is how a path that begins with a dash gets
                       // through.
                       o.settings.randomWrite = o.quiet = true;
                       o.input.pathText = "-out.txt";
                   })}));

// One refused command line. The name to look for is the long form even when the case uses the
// short one: -u KiB must be blamed on --unit and -S 0x10 on --seed.
struct BadOptionCase {
    std::vector<std::string> arguments;
    const char* named;  // what the message must name
};

void PrintTo(const BadOptionCase& option, std::ostream* out) {
    // Borrows the printer of OptionCase, which reads the arguments only, so the empty expected
    // options never show.
    PrintTo(OptionCase{option.arguments, {}}, out);
}

class BadOption : public ::testing::TestWithParam<BadOptionCase> {};

// A unit written after the size number sets the unit options; other letters stay with the number.
INSTANTIATE_TEST_SUITE_P(
    SizeWithUnit, OptionParsing,
    ::testing::Values(OptionCase{{"-s", "5MB"}, Changed([](CliOptions& o) {
                                     // The text is split at the unit: "5MB" leaves "5" in sizeText
                                     // and sets the same field that -u would set.
                                     o.input.sizeText = "5", o.input.sizeUnit = SizeUnit::kMByte;
                                 })},
                      OptionCase{{"-s", "5mb"}, Changed([](CliOptions& o) {
                                     o.input.sizeText = "5", o.input.sizeUnit = SizeUnit::kMByte;
                                 })},
                      OptionCase{{"-s", "7b"}, Changed([](CliOptions& o) {
                                     o.input.sizeText = "7", o.input.sizeUnit = SizeUnit::kByte;
                                 })},
                      OptionCase{{"-s", "2 G"}, Changed([](CliOptions& o) {
                                     // Only the unit is cut off. The blank between number and unit
                                     // stays in sizeText, so whatever reads the number has to
                                     // accept "2 ".
                                     o.input.sizeText = "2 ", o.input.sizeUnit = SizeUnit::kGByte;
                                 })},
                      OptionCase{{"-s", "1e3K"}, Changed([](CliOptions& o) {
                                     // The e of an exponent is part of the number: from "1e3K"
                                     // only the final K is taken as the unit.
                                     o.input.sizeText = "1e3", o.input.sizeUnit = SizeUnit::kKByte;
                                 })},
                      OptionCase{{"-s", "3k", "-k", "1000"}, Changed([](CliOptions& o) {
                                     // A plain k leaves the kilo size open and so goes with -k
                                     // 1000. KiB with -k 1000 is refused in
                                     // ContradictingUnitsAreRefused.
                                     o.input.sizeText = "3", o.input.sizeUnit = SizeUnit::kKByte,
                                     o.settings.kiloSize = KiloSize::kBytes1000;
                                 })},
                      OptionCase{{"-s", "3KiB"}, Changed([](CliOptions& o) {
                                     o.input.sizeText = "3", o.input.sizeUnit = SizeUnit::kKByte;
                                 })},
                      OptionCase{{"-s", "3gib", "-k", "1024"}, Changed([](CliOptions& o) {
                                     // "gib" agrees with -k 1024. The kilo size is not listed here
                                     // because 1024 is its default already.
                                     o.input.sizeText = "3", o.input.sizeUnit = SizeUnit::kGByte;
                                 })},
                      OptionCase{{"-s", "5E"}, Changed([](CliOptions& o) { o.input.sizeText = "5E"; })},
                      OptionCase{{"-s", "5EB"}, Changed([](CliOptions& o) { o.input.sizeText = "5EB"; })},
                      OptionCase{{"-s", "KB"}, Changed([](CliOptions& o) { o.input.sizeText = "KB"; })},
                      OptionCase{{"-s", "5 K K"},
                                 Changed([](CliOptions& o) { o.input.sizeText = "5 K K"; })}));

// The shares of noise, and the block of its duplicates in bytes or in 1024s.
INSTANTIATE_TEST_SUITE_P(
    Noise, OptionParsing,
    ::testing::Values(
        OptionCase{{"-m", "noise"}, Changed([](CliOptions& o) { o.input.mode = ContentMode::kNoise; })},
        OptionCase{{"-m", "noise", "--compressible", "99", "--duplicate", "0"}, Changed([](CliOptions& o) {
                       o.input.mode = ContentMode::kNoise;
                       // 99 is the highest share that passes, as 100 is refused among the
                       // BadOption cases. --duplicate 0 repeats the default and so needs no line
                       // here.
                       o.noise.compressiblePercent = 99;
                   })},
        OptionCase{{"--duplicate=50", "-m", "NOISE"}, Changed([](CliOptions& o) {
                       // The share comes before the mode here. Whether a noise option is allowed
                       // can therefore be decided only after all arguments are read, not as each
                       // one is met.
                       o.input.mode = ContentMode::kNoise;
                       o.noise.duplicatePercent = 50;
                   })},
        OptionCase{{"-m", "noise", "--block", "512"}, Changed([](CliOptions& o) {
                       o.input.mode = ContentMode::kNoise;
                       // A block without a unit counts bytes. 512 passes, while 256 is refused
                       // below.
                       o.noise.blockBytes = 512;
                   })},
        OptionCase{{"-m", "noise", "--block", "64KiB"}, Changed([](CliOptions& o) {
                       o.input.mode = ContentMode::kNoise;
                       // 64 * 1024 = 65536. For a block, K and KiB are accepted but KB is not.
                       o.noise.blockBytes = 65536;
                   })},
        OptionCase{{"-m", "noise", "--block", "1m"}, Changed([](CliOptions& o) {
                       o.input.mode = ContentMode::kNoise;
                       // 1m is 1024 * 1024 = 1048576 bytes, with the unit in either letter case.
                       // 2M is refused below.
                       o.noise.blockBytes = 1u << 20;
                   })}));

// A unit written after the number and a different one given with -u contradict each other in
// either order, so neither silently wins. The whole error text is compared, which means one
// message, one line end and nothing else.
TEST(SizeWithUnit, ContradictingUnitsAreRefused) {
    for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"-s", "5MB", "-u", "GB"}, TwoUnitsText()},
             {{"-u", "byte", "-s", "5k"}, TwoUnitsText()},
             {{"-s", "5KiB", "-k", "1000"}, BinaryUnitWithKilo1000Message()}}) {
        const ParsedCommandLine parsed = Parse(arguments);
        EXPECT_FALSE(parsed.options.has_value());
        EXPECT_EQ(parsed.exitCode, kExitRefused);
        EXPECT_EQ(parsed.error, message + "\n");
    }
}

TEST_P(BadOption, IsRefusedWithExitStatus2AndItsName) {
    const ParsedCommandLine parsed = Parse(GetParam().arguments);
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.exitCode, kExitRefused);
    EXPECT_EQ(parsed.output, "");
    // Only the option's name is looked for, so the wording around it may change freely. The full
    // text is printed when the name is missing.
    EXPECT_NE(parsed.error.find(GetParam().named), std::string::npos) << parsed.error;
}

// The numeric cases sit on the edges: --seed takes 4294967295 but not 4294967296, and --threads
// takes 1 to 16 but neither 0 nor 17. The block 4294967296K has to be refused as too large and not
// wrap, since 2^32 becomes 0 in 32 bits. For two paths the surplus one is named. In the last two
// cases the values are fine in themselves and the refusal comes from the mode, which is not noise.
INSTANTIATE_TEST_SUITE_P(
    Options, BadOption,
    ::testing::Values(
        BadOptionCase{{"--unit", "parsec"}, "--unit"}, BadOptionCase{{"-u", "KiB"}, "--unit"},
        BadOptionCase{{"--mode", "video"}, "--mode"}, BadOptionCase{{"--newline", "lfcr"}, "--newline"},
        BadOptionCase{{"--kilo", "1023"}, "--kilo"}, BadOptionCase{{"--seed", "-1"}, "--seed"},
        BadOptionCase{{"--seed", "4294967296"}, "--seed"}, BadOptionCase{{"-S", "0x10"}, "--seed"},
        BadOptionCase{{"--seed", ""}, "--seed"}, BadOptionCase{{"--chars", "a-"}, "--chars"},
        BadOptionCase{{"--count"}, "--count"}, BadOptionCase{{"--io", "mmap"}, "--io"},
        BadOptionCase{{"--threads", "0"}, "--threads"}, BadOptionCase{{"--threads", "17"}, "--threads"},
        BadOptionCase{{"--threads", "two"}, "--threads"}, BadOptionCase{{"--frobnicate"}, "--frobnicate"},
        BadOptionCase{{"--checksum", "crc32"}, "--checksum"}, BadOptionCase{{"a.txt", "b.txt"}, "b.txt"},
        BadOptionCase{{"-m", "noise", "--compressible", "100"}, "--compressible"},
        BadOptionCase{{"-m", "noise", "--duplicate", "-1"}, "--duplicate"},
        BadOptionCase{{"-m", "noise", "--block", "256"}, "--block"},
        BadOptionCase{{"-m", "noise", "--block", "2M"}, "--block"},
        BadOptionCase{{"-m", "noise", "--block", "3K"}, "--block"},
        BadOptionCase{{"-m", "noise", "--block", "4KB"}, "--block"},
        BadOptionCase{{"-m", "noise", "--block", "K"}, "--block"},
        BadOptionCase{{"-m", "noise", "--block", "4294967296K"}, "--block"},
        BadOptionCase{{"--compressible", "10"}, "--compressible"},
        BadOptionCase{{"-m", "byte", "--block", "4K"}, "--block"}));

// Looks for each text anywhere in the help, so order and layout stay free. The exit statuses carry
// their surrounding blanks so that a digit inside another number or word does not count. A new
// option or status is checked only once it is added to this list.
TEST(HelpAndVersion, HelpNamesEveryOptionAndEveryExitStatus) {
    const ParsedCommandLine parsed = Parse({"--help"});
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.exitCode, kExitCreated);
    for (const char* text : {"--count",        "--size",      "--unit",
                             "--mode",         "--random",    "--newline",
                             "--kilo",         "--byte",      "--chars",
                             "--seed",         "--quiet",     "--verbose",
                             "--checksum",     "--force",     "--io",
                             "--sync",         "--threads",   "--version",
                             "--compressible", "--duplicate", "--block",
                             "  0 ",           "  1 ",        "  2 ",
                             "  130 ",         "  141 ",      "Usage: padmill-cli [OPTIONS] PATH\n"}) {
        EXPECT_NE(parsed.output.find(text), std::string::npos) << text;
    }
}

TEST(HelpAndVersion, VersionIsTheAboutBoxNumber) {
    const ParsedCommandLine parsed = Parse({"--version"});
    EXPECT_FALSE(parsed.options.has_value());
    EXPECT_EQ(parsed.exitCode, kExitCreated);
    // The output is compared whole, so a new version number has to be entered here too.
    EXPECT_EQ(parsed.output, "padmill-cli 0.50\n");
}

}  // namespace
}  // namespace padmill
