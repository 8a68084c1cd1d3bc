#include <gtest/gtest.h>

#include <QStringList>

#include "Catalog.h"
#include "Messages.h"

namespace padmill {
namespace {

struct LanguageCase {
    const char* name;
    QStringList uiLanguages;
    UiLanguage chosen;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class LanguageChoice : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoice, EnglishOnlyWhenAskedForBeforeJapanese) {
    EXPECT_EQ(ChooseLanguage(GetParam().uiLanguages), GetParam().chosen);
}

// The lists are those QLocale::uiLanguages() gives for the environment in the name.
INSTANTIATE_TEST_SUITE_P(
    Environments, LanguageChoice,
    ::testing::Values(LanguageCase{"C", {"C"}, UiLanguage::kJapanese},
                      LanguageCase{"None", {}, UiLanguage::kJapanese},
                      LanguageCase{"Japanese", {"ja-JP", "ja-Jpan-JP", "ja"}, UiLanguage::kJapanese},
                      LanguageCase{"English", {"en-US", "en-Latn-US", "en"}, UiLanguage::kEnglish},
                      LanguageCase{"BritishEnglish", {"en-GB", "en-Latn-GB"}, UiLanguage::kEnglish},
                      LanguageCase{"German", {"de-DE", "de-Latn-DE", "de"}, UiLanguage::kJapanese},
                      LanguageCase{"FrenchThenEnglish", {"fr", "fr-FR", "en", "en-US"}, UiLanguage::kEnglish},
                      LanguageCase{"JapaneseThenEnglish", {"ja", "en"}, UiLanguage::kJapanese},
                      LanguageCase{"EnglishThenJapanese", {"en_US", "ja"}, UiLanguage::kEnglish}),
    [](const auto& info) { return info.param.name; });

struct WordsCase {
    const char* name;
    UiLanguage language;
    const char* created;
    const char* sizeRefusal;  // of the KByte unit
    const char* noCharacter;
    const char* keptFiles;  // a whole file of 10 MiB and one cut short
    const char* detail;     // 83 s left at 45.6 MiB/s, the second of three files
};

void PrintTo(const WordsCase& c, std::ostream* out) {
    *out << c.name;
}

class MessageWords : public ::testing::TestWithParam<WordsCase> {
protected:
    void TearDown() override { LoadCatalog(UiLanguage::kJapanese); }
};

// The words come from the loaded catalog; a refusal's value fills its text.
TEST_P(MessageWords, FollowTheLoadedCatalog) {
    LoadCatalog(GetParam().language);
    EXPECT_EQ(ClosingMessageText(RunOutcome::kCreated), GetParam().created);
    EXPECT_EQ(StartRefusalText({StartRefusalReason::kBadSize, 52428800}), GetParam().sizeRefusal);
    EXPECT_EQ(SettingsRefusalText(SettingsRefusal::kNoCharacter), GetParam().noCharacter);
    EXPECT_EQ(KeptFilesText({{"a[0].bin", 10485760, true}, {"a[1].bin", 512, false}},
                            [](const std::string& path) { return path; }),
              GetParam().keptFiles);
    EXPECT_EQ(ProgressDetailText(ProgressEstimate{47815065.6, 83.4}, 2, 3), GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MessageWords,
    ::testing::Values(
        WordsCase{"Japanese", UiLanguage::kJapanese, "ファイルを作成しました",
                  "ファイルのサイズは1から52428800までで入力して下さい。",
                  "「テキストモードで使用する文字」に最低1つチェックを入れて下さい。",
                  "残したファイル:\na[0].bin: 10 MiB（10,485,760 バイト）\na[1].bin: 512 バイト、書きかけ",
                  "残り 0:01:23  45.6 MiB/s  2 / 3"},
        WordsCase{"English", UiLanguage::kEnglish, "The files have been created.",
                  "Please enter a file size from 1 to 52428800.",
                  "Please check at least one box under \"Characters used in text mode\".",
                  "Files kept:\na[0].bin: 10 MiB (10,485,760 bytes)\na[1].bin: 512 bytes, cut short",
                  "0:01:23 left  45.6 MiB/s  2 / 3"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace padmill
