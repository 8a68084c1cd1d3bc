#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "support/TempDir.h"

namespace padmill::test {
namespace {

struct LanguageCase {
    const char* name;
    std::vector<std::string> locale;
    const char* created;
    const char* noFileName;
};

void PrintTo(const LanguageCase& language, std::ostream* out) {
    *out << language.name;
}

class Language : public ::testing::TestWithParam<LanguageCase> {
protected:
    TempDir dir;
};

// English only when the user's languages ask for it; Japanese otherwise, the C locale included.
TEST_P(Language, MessagesInTheUsersLanguage) {
    const LanguageCase& language = GetParam();
    ChildSetup setup;
    setup.locale = language.locale;
    const CliResult created = RunCli({dir.File("out.txt"), "-s", "1"}, setup);
    EXPECT_EQ(created.exitCode, 0);
    EXPECT_EQ(created.out, Line(language.created));
    const CliResult refused = RunCli({}, setup);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, Line(language.noFileName) + Line("Try 'padmill-cli --help'."));
}

const char* const kCreated = "ファイルを作成しました";
const char* const kNoFileName = "出力ファイル名を入力して下さい。";
const char* const kCreatedEnglish = "The files have been created.";
const char* const kNoFileNameEnglish = "Please enter an output file name.";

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

}  // namespace
}  // namespace padmill::test
