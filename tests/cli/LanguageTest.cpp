/*
 * Runs padmill-cli as a child process under chosen locale variables and compares its exit status
 * and output, word for word, with Japanese and English texts. A test puts the locale into a
 * ChildSetup, hands it with the arguments to RunCli, and reads the CliResult that comes back. Two
 * tables feed parameterised suites: one settles which variables select which language, the other
 * how refused command lines are worded. Two plain tests cover byte counts and the system's reason
 * for a failed write. Since texts are compared whole, a changed message in the program needs the
 * same change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CliProcess.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

struct LanguageCase {
    // Also the last part of the test's name, through the generator at the end of the suite, so
    // GoogleTest needs it unique and made of letters, digits and underscores.
    const char* name;
    // Entries of the form NAME=value. A case may set several, so that one variable can be tried
    // against another.
    std::vector<std::string> locale;
    // Held without a newline, because the test passes it through Line. The next field is compared
    // as it stands and so spells out its own newlines.
    const char* created;
    const char* noFileName;  // and the help hint after it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LanguageCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const LanguageCase& language, std::ostream* out) {
    *out << language.name;
}

class Language : public ::testing::TestWithParam<LanguageCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the out.txt of one language is not in the
    // way of the next, where an existing file would be refused.
    TempDir dir;
};

// English only when the user's languages ask for it; Japanese otherwise, the C locale included.
TEST_P(Language, MessagesInTheUsersLanguage) {
    const LanguageCase& language = GetParam();
    ChildSetup setup;
    setup.locale = language.locale;
    // The smallest run that succeeds: one file of 1 byte. Without -q the closing message goes to
    // standard output, which is where the language shows.
    const CliResult created = RunCli({dir.File("out.txt"), "-s", "1"}, setup);
    EXPECT_EQ(created.exitCode, 0);
    EXPECT_EQ(created.out, Line(language.created));
    // No argument at all, so the run stops for want of a file name, with status 2. The same setup
    // is used again to check that standard error follows the same language as standard output.
    const CliResult refused = RunCli({}, setup);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, language.noFileName);
}

// The Japanese texts serve the C and German cases as well as the Japanese one, since Japanese is
// the fallback.
const char* const kCreated = "ファイルを作成しました";
const char* const kNoFileName =
    "出力ファイル名を入力して下さい。\n"
    "使い方は「padmill-cli --help」で確かめられます。\n";
const char* const kCreatedEnglish = "The files have been created.";
const char* const kNoFileNameEnglish =
    "Please enter an output file name.\n"
    "Try 'padmill-cli --help'.\n";

// LC_ALL outranks LC_MESSAGES, and both outrank LANG. LANGUAGE is a list read from the left, and
// it counts even beside LANG=C.UTF-8. In FirstKnownOfLanguage, de:en_US:ja passes over de, which
// has no texts, and stops at en_US, so the messages are English although LANG says ja_JP. German
// alone finds nothing it knows and ends in Japanese. The region does not matter: en_GB and en_US
// give the same words.
INSTANTIATE_TEST_SUITE_P(
    Locales, Language,
    ::testing::Values(LanguageCase{"English", {"LANG=en_US.UTF-8"}, kCreatedEnglish, kNoFileNameEnglish},
                      LanguageCase{"Japanese", {"LANG=ja_JP.UTF-8"}, kCreated, kNoFileName},
                      LanguageCase{"C", {"LANG=C.UTF-8"}, kCreated, kNoFileName},
                      LanguageCase{"German", {"LANG=de_DE.UTF-8"}, kCreated, kNoFileName},
                      LanguageCase{"EnglishByLanguage",
                                   {"LANG=C.UTF-8", "LANGUAGE=en_GB:ja"},
                                   kCreatedEnglish,
                                   kNoFileNameEnglish},
                      LanguageCase{"FirstKnownOfLanguage",
                                   {"LANG=ja_JP.UTF-8", "LANGUAGE=de:en_US:ja"},
                                   kCreatedEnglish,
                                   kNoFileNameEnglish},
                      LanguageCase{"EnglishByLcMessages",
                                   {"LANG=ja_JP.UTF-8", "LC_MESSAGES=en_US.UTF-8"},
                                   kCreatedEnglish,
                                   kNoFileNameEnglish},
                      LanguageCase{"JapaneseByLcAllOverLcMessages",
                                   {"LC_MESSAGES=en_US.UTF-8", "LC_ALL=ja_JP.UTF-8"},
                                   kCreated,
                                   kNoFileName},
                      LanguageCase{"EnglishByLcAll",
                                   {"LANG=ja_JP.UTF-8", "LC_ALL=en_GB.UTF-8"},
                                   kCreatedEnglish,
                                   kNoFileNameEnglish}),
    [](const auto& info) { return info.param.name; });

// A count of bytes takes the form its number asks for in the user's language: 1 byte, 2 bytes.
TEST(ByteCount, TakesTheFormOfItsNumber) {
    struct Words {
        const char* locale;
        // Both languages write into one directory, so the prefix keeps their names apart: en1.bin
        // and en2.bin, then ja1.bin and ja2.bin.
        const char* prefix;  // of the files' names
        // English changes the noun with the number, 1 byte but 2 bytes, while Japanese keeps the
        // same word for both. Sizes 1 and 2 are the smallest pair that shows the difference.
        const char* createdOne;
        const char* createdTwo;
        // The noun follows the size found, not the size expected: English says 1 byte, expected 2,
        // and gives the second number no noun. Japanese puts the unit after both.
        const char* oneOfTwo;  // --verify of the file of 1 byte where 2 are expected
    };
    const Words words[] = {
        {"LANG=en_US.UTF-8", "en", "Created: en1.bin (1 byte)", "Created: en2.bin (2 bytes)",
         "en1.bin: 1 byte, expected 2"},
        {"LANG=ja_JP.UTF-8", "ja", "作成しました: ja1.bin (1バイト)", "作成しました: ja2.bin (2バイト)",
         "ja1.bin: 1バイトあります（期待値 2バイト）"},
    };
    TempDir dir;
    for (const Words& language : words) {
        ChildSetup setup;
        setup.locale = {language.locale};
        // The names are given relative to this directory, so the messages show en1.bin and not a
        // path that changes from run to run.
        setup.workingDirectory = dir.Path();
        const std::string one = std::string(language.prefix) + "1.bin";
        const std::string two = std::string(language.prefix) + "2.bin";
        // The line that -v asks for is written to standard error, and -q beside it does not
        // silence it.
        EXPECT_EQ(RunCli({one, "-s", "1", "-v", "-q"}, setup).err, Line(language.createdOne));
        EXPECT_EQ(RunCli({two, "-s", "2", "-v", "-q"}, setup).err, Line(language.createdTwo));
        // Has to come after the first run, which made this file with 1 byte. Asking for 2 makes
        // --verify find the difference, and its report goes to standard output, not to standard
        // error.
        EXPECT_EQ(RunCli({one, "-s", "2", "--verify"}, setup).out, Line(language.oneOfTwo));
    }
}

// A command line padmill-cli cannot take, and what it says on standard error in each language.
struct UsageCase {
    const char* name;
    // What follows the program's name. Short options may share one dash: -qx is read as -q and
    // then -x, so only -x is unknown. In -rm=binary, r is a flag and m takes all the rest as its
    // value, the equals sign included, hence the refusal of '=binary'.
    std::vector<std::string> arguments;
    // The whole of standard error, hint included where there is one. EmptySize is the case whose
    // text ends without the hint.
    const char* japanese;
    const char* english;
};

void PrintTo(const UsageCase& usage, std::ostream* out) {
    *out << usage.name;
}

// Several rows sit right at a limit: --threads refuses 0 and 17 around its range of 1 to 16, and
// --compressible refuses 100 just above 99. For --block, 3K is 3072, inside 512 to 1048576 but no
// power of two.
class UsageError : public ::testing::TestWithParam<UsageCase> {
protected:
    TempDir dir;
};

// Refused with exit status 2 before any file is made, in the user's language only: the option
// named as it is written, what it takes, and where to read how the command line is written.
TEST_P(UsageError, IsWordedInTheUsersLanguage) {
    const UsageCase& usage = GetParam();
    // Each case runs once per language. The deduced pairs turn the literals into const char*, so
    // both elements have the one type that a braced list in a range-for needs.
    for (const auto& [locale, expected] :
         {std::pair{"LANG=ja_JP.UTF-8", usage.japanese}, std::pair{"LANG=en_US.UTF-8", usage.english}}) {
        ChildSetup setup;
        setup.locale = {locale};
        // A relative name such as out.txt would be created here, where the check after the loop
        // would find it.
        setup.workingDirectory = dir.Path();
        const CliResult result = RunCli(usage.arguments, setup);
        // Two runs share this test body, so the locale is added to tell which of them failed.
        EXPECT_EQ(result.exitCode, 2) << locale;
        EXPECT_EQ(result.out, "") << locale;
        EXPECT_EQ(result.err, expected) << locale;
    }
    // Looked at once after both runs, since a file left by either would still be there.
    EXPECT_TRUE(EntriesIn(dir.Path()).empty());
}

// Said after each refusal of the command line; macros, so that the literals of the cases take them in.
#define JA_HINT "使い方は「padmill-cli --help」で確かめられます。\n"
// kNoFileName and kNoFileNameEnglish end in these same hints as literals of their own, so a change
// of wording has to be made in both places.
#define EN_HINT "Try 'padmill-cli --help'.\n"

// Where a command line has two faults, the rows fix which is told. A second use with a missing or
// refused value is told for its value: -n 1 -n lacks a value, and --threads 2 --threads 17 is out
// of range. Only when both values are good, as in --size 1 -s 2, is the repetition itself the
// fault. Faults of a value name the long option even if the short one was typed, so -s gives
// --size, while a flag given a value keeps its typed form, as -q does in -rq=0.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageError,
    ::testing::Values(
        UsageCase{"UnknownOption",
                  {"out.txt", "--frobnicate"},
                  "--frobnicateというオプションはありません。\n" JA_HINT,
                  "Unknown option --frobnicate.\n" EN_HINT},
        UsageCase{"UnknownOptionWithValue",
                  {"out.txt", "--frob=3"},
                  "--frobというオプションはありません。\n" JA_HINT,
                  "Unknown option --frob.\n" EN_HINT},
        UsageCase{"UnknownShortOptionInAGroup",
                  {"out.txt", "-qx"},
                  "-xというオプションはありません。\n" JA_HINT,
                  "Unknown option -x.\n" EN_HINT},
        UsageCase{"SecondPath",
                  {"a.txt", "b.txt"},
                  "余分な引数があります: b.txt（出力ファイルはPATH1つで指定します）\n" JA_HINT,
                  "Unexpected argument: b.txt (the output file is one PATH).\n" EN_HINT},
        UsageCase{"SecondPathAfterTheOptionsEnd",
                  {"--", "a.txt", "-b"},
                  "余分な引数があります: -b（出力ファイルはPATH1つで指定します）\n" JA_HINT,
                  "Unexpected argument: -b (the output file is one PATH).\n" EN_HINT},
        UsageCase{"MissingCount",
                  {"out.txt", "--count"},
                  "--countには値が必要です。指定できるのは1から10までの数です。\n" JA_HINT,
                  "--count needs a value: a number from 1 to 10.\n" EN_HINT},
        UsageCase{"MissingValueOfTheLastUse",
                  {"out.txt", "-n", "1", "-n"},
                  "--countには値が必要です。指定できるのは1から10までの数です。\n" JA_HINT,
                  "--count needs a value: a number from 1 to 10.\n" EN_HINT},
        UsageCase{
            "MissingSize",
            {"out.txt", "-s"},
            "--sizeには値が必要です。指定できるのは数と、必要ならその後の単位（B、K、KB、M、MB、G、GB、"
            "KiB、MiB、GiB）です。\n" JA_HINT,
            "--size needs a value: a number, followed if needed by a unit (B, K, KB, M, MB, G, GB, KiB, "
            "MiB, GiB).\n" EN_HINT},
        UsageCase{
            "EmptySize",
            {"out.txt", "--size="},
            "サイズ「」を読み取れません。整数と、必要ならその後に単位（B、K、KB、M、MB、G、GB、KiB、MiB、"
            "GiB）を指定して下さい。\n",
            "Cannot read the size \"\". Please give a whole number, followed if needed by a unit (B, K, "
            "KB, M, MB, G, GB, KiB, MiB, GiB).\n"},
        UsageCase{"RepeatedSize",
                  {"out.txt", "--size", "1", "-s", "2"},
                  "--sizeが2回以上指定されています。1回だけ指定して下さい。\n" JA_HINT,
                  "--size is given more than once. Please give it once.\n" EN_HINT},
        UsageCase{"RepeatedChoice",
                  {"out.txt", "--checksum", "md5", "--checksum", "sha1"},
                  "--checksumが2回以上指定されています。1回だけ指定して下さい。\n" JA_HINT,
                  "--checksum is given more than once. Please give it once.\n" EN_HINT},
        UsageCase{
            "Unit",
            {"out.txt", "-u", "parsec"},
            "--unitに「parsec」は指定できません。指定できるのはbyte、kbyte、mbyte、gbyte（B、KB、MB、GBとも"
            "書けます）のどれかです。\n" JA_HINT,
            "--unit cannot take 'parsec': it takes one of byte, kbyte, mbyte, gbyte (also written B, KB, "
            "MB, GB).\n" EN_HINT},
        UsageCase{"Mode",
                  {"out.txt", "--mode", "video"},
                  "--"
                  "modeに「video」は指定できません。指定できるのはtext、binary、byte、noiseのどれかです。"
                  "\n" JA_HINT,
                  "--mode cannot take 'video': it takes one of text, binary, byte, noise.\n" EN_HINT},
        UsageCase{"Newline",
                  {"out.txt", "-l", "lfcr"},
                  "--newlineに「lfcr」は指定できません。指定できるのはlf、cr、crlfのどれかです。\n" JA_HINT,
                  "--newline cannot take 'lfcr': it takes one of lf, cr, crlf.\n" EN_HINT},
        UsageCase{"Kilo",
                  {"out.txt", "-k", "1023"},
                  "--kiloに「1023」は指定できません。指定できるのは1024か1000です。\n" JA_HINT,
                  "--kilo cannot take '1023': it takes 1024 or 1000.\n" EN_HINT},
        UsageCase{
            "Byte",
            {"out.txt", "-b", "GG"},
            "--byteに「GG」は指定できません。指定できるのは1桁か2桁の16進数（00からFFまで）です。\n" JA_HINT,
            "--byte cannot take 'GG': it takes one or two hex digits (00 to FF).\n" EN_HINT},
        UsageCase{"Chars",
                  {"out.txt", "--chars", "a-"},
                  "--charsに「a-」は指定できません。指定できるのは文字の集合（書き方は--"
                  "helpにあります）です。\n" JA_HINT,
                  "--chars cannot take 'a-': it takes a character set (written as --help shows).\n" EN_HINT},
        UsageCase{"NoChars",
                  {"out.txt", "-c", ""},
                  "--charsの文字の集合に文字が1つもありません。1文字以上にして下さい。\n" JA_HINT,
                  "The --chars set has no character. Please give at least one.\n" EN_HINT},
        UsageCase{"EmptySeed",
                  {"out.txt", "--seed="},
                  "--seedに「」は指定できません。指定できるのは0から4294967295までの整数です。\n" JA_HINT,
                  "--seed cannot take '': it takes a whole number from 0 to 4294967295.\n" EN_HINT},
        UsageCase{
            "Checksum",
            {"out.txt", "--checksum", "crc32"},
            "--checksumに「crc32」は指定できません。指定できるのはsha256、md5、sha1のどれかです。\n" JA_HINT,
            "--checksum cannot take 'crc32': it takes one of sha256, md5, sha1.\n" EN_HINT},
        UsageCase{
            "Io",
            {"out.txt", "--io", "mmap"},
            "--ioに「mmap」は指定できません。指定できるのはauto、buffered、directのどれかです。\n" JA_HINT,
            "--io cannot take 'mmap': it takes one of auto, buffered, direct.\n" EN_HINT},
        UsageCase{"Threads",
                  {"out.txt", "--threads", "0"},
                  "--threadsに「0」は指定できません。指定できるのは1から16までの整数です。\n" JA_HINT,
                  "--threads cannot take '0': it takes a whole number from 1 to 16.\n" EN_HINT},
        UsageCase{"Compressible",
                  {"out.txt", "-m", "noise", "--compressible", "100"},
                  "--compressibleに「100」は指定できません。指定できるのは0から99までの整数です。\n" JA_HINT,
                  "--compressible cannot take '100': it takes a whole number from 0 to 99.\n" EN_HINT},
        UsageCase{
            "Block",
            {"out.txt", "-m", "noise", "--block", "3K"},
            "--"
            "blockに「3K」は指定できません。指定できるのは512から1048576までの2のべき乗のバイト数（K、KiB、M"
            "、"
            "MiBを付けても書けます）です。\n" JA_HINT,
            "--block cannot take '3K': it takes a power of two from 512 to 1048576 bytes (K, KiB, M or MiB "
            "may follow it).\n" EN_HINT},
        UsageCase{"NoiseOptionWithAnotherMode",
                  {"out.txt", "-m", "binary", "--duplicate", "10"},
                  "--duplicateは--mode noiseのときだけ指定できます。\n" JA_HINT,
                  "--duplicate can be given only with --mode noise.\n" EN_HINT},
        UsageCase{"RefusedValueOfTheSecondUse",
                  {"out.txt", "--threads", "2", "--threads", "17"},
                  "--threadsに「17」は指定できません。指定できるのは1から16までの整数です。\n" JA_HINT,
                  "--threads cannot take '17': it takes a whole number from 1 to 16.\n" EN_HINT},
        UsageCase{"FlagWithAValue",
                  {"out.txt", "--quiet=maybe"},
                  "--quietは値を取りません。\n" JA_HINT,
                  "--quiet takes no value.\n" EN_HINT},
        UsageCase{"FlagWithAValueItCouldRead",
                  {"out.txt", "--force=true"},
                  "--forceは値を取りません。\n" JA_HINT,
                  "--force takes no value.\n" EN_HINT},
        UsageCase{"FlagWithAnEmptyValue",
                  {"out.txt", "--verify="},
                  "--verifyは値を取りません。\n" JA_HINT,
                  "--verify takes no value.\n" EN_HINT},
        UsageCase{"FlagWithAValueInTheFirstArgument",
                  {"--quiet=0", "out.txt"},
                  "--quietは値を取りません。\n" JA_HINT,
                  "--quiet takes no value.\n" EN_HINT},
        UsageCase{"ShortFlagWithAValue",
                  {"out.txt", "-q=1"},
                  "-qは値を取りません。\n" JA_HINT,
                  "-q takes no value.\n" EN_HINT},
        UsageCase{"ShortFlagWithAValueInAGroup",
                  {"out.txt", "-rq=0"},
                  "-qは値を取りません。\n" JA_HINT,
                  "-q takes no value.\n" EN_HINT},
        UsageCase{"VersionFlagWithAValue",
                  {"out.txt", "-V=1"},
                  "-Vは値を取りません。\n" JA_HINT,
                  "-V takes no value.\n" EN_HINT},
        UsageCase{"ShortOptionTakesTheEqualsSignAsItsValue",
                  {"out.txt", "-rm=binary"},
                  "--modeに「="
                  "binary」は指定できません。指定できるのはtext、binary、byte、noiseのどれかです。\n" JA_HINT,
                  "--mode cannot take '=binary': it takes one of text, binary, byte, noise.\n" EN_HINT}),
    [](const auto& info) { return info.param.name; });

#ifndef _WIN32
// A failed write gives the system's reason in the user's language, as the desktop program does.
TEST(SystemReason, OfAFailedWriteIsInTheUsersLanguage) {
    // The first line is the general failure message, the second gives the output as it was named,
    // here a dash, and the system's text for a full device. Both have to change language together.
    for (const auto& [locale, expected] : {std::pair{"LANG=ja_JP.UTF-8",
                                                     "ファイル作成中エラーが発生しました\n"
                                                     "padmill-cli: -: デバイスに空き領域がありません\n"},
                                           std::pair{"LANG=en_US.UTF-8",
                                                     "An error occurred while creating the files.\n"
                                                     "padmill-cli: -: No space left on device\n"}}) {
        ChildSetup setup;
        setup.locale = {locale};
        setup.stdoutFull = true;
        // The dash sends the content to standard output, so it is the write of these 100 bytes
        // that fails, and the messages have standard error to themselves.
        const CliResult result = RunCli({"-", "-s", "100"}, setup);
        // Status 1 marks a run that began and failed, unlike the 2 of a refused command line.
        EXPECT_EQ(result.exitCode, 1) << locale;
        EXPECT_EQ(result.err, expected) << locale;
    }
}
#endif

}  // namespace
}  // namespace padmill::test
