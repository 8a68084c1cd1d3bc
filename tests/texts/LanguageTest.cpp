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
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MessageWords,
    ::testing::Values(WordsCase{"Japanese", UiLanguage::kJapanese, "ファイルを作成しました",
                                "ファイルのサイズは1から52428800までで入力して下さい。",
                                "「テキストモードで使用する文字」に最低1つチェックを入れて下さい。"},
                      WordsCase{"English", UiLanguage::kEnglish, "The files have been created.",
                                "Please enter a file size from 1 to 52428800.",
                                "Please check at least one box under \"Characters used in text mode\"."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace padmill
