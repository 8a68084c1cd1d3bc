/*
 * Pins two things: which interface language is chosen from a system's list of languages, and the
 * exact words the message functions return under each loaded catalog. ChooseLanguage is tested as
 * a plain function of its list, with no catalog loaded for it. The other two suites load a catalog
 * first and then call the text functions, which take no language argument and answer from whatever
 * was loaded last. That catalog is state shared by the whole process, so both suites load Japanese
 * again after each case.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <cerrno>
#include <system_error>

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

// The first English or Japanese entry decides and other languages are passed over: {"fr", "fr-FR",
// "en", "en-US"} gives English, {"ja", "en"} Japanese. A list with neither, such as the German
// one, or an empty list falls back to Japanese. Both "en-US" and "en_US" count as English.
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
    // a whole file of 10 MiB, one of 512 bytes cut short and one of 1 byte written in full whose
    // close failed
    const char* keptFiles;
    const char* detail;  // 83 s left at 45.6 MiB/s, the second of three files
};

void PrintTo(const WordsCase& c, std::ostream* out) {
    *out << c.name;
}

class MessageWords : public ::testing::TestWithParam<WordsCase> {
protected:
    // Runs after a failed expectation too. Without it the English case would leave its words
    // loaded for whatever test runs next in the process.
    void TearDown() override { LoadCatalog(UiLanguage::kJapanese); }
};

// The words come from the loaded catalog; a refusal's value fills its text.
TEST_P(MessageWords, FollowTheLoadedCatalog) {
    LoadCatalog(GetParam().language);
    EXPECT_EQ(ClosingMessageText(RunOutcome::kCreated), GetParam().created);
    // The number passed with the reason is the upper limit named in the text, not the size that
    // was refused.
    EXPECT_EQ(StartRefusalText({StartRefusalReason::kBadSize, 52428800}), GetParam().sizeRefusal);
    EXPECT_EQ(SettingsRefusalText(SettingsRefusal::kNoCharacter), GetParam().noCharacter);
    // The naming function returns the path unchanged, so the expected text shows the names exactly
    // as listed here. The third entry sets a fourth field, which turns "cut short" into "written
    // in full" although its third field is false.
    EXPECT_EQ(
        KeptFilesText({{"a[0].bin", 10485760, true}, {"a[1].bin", 512, false}, {"a[2].bin", 1, false, true}},
                      [](const std::string& path) { return path; }),
        GetParam().keptFiles);
    // 45.6 * 1048576 = 47815065.6 bytes a second, hence "45.6 MiB/s"; 83.4 s shows as 0:01:23,
    // without the fraction.
    EXPECT_EQ(ProgressDetailText(ProgressEstimate{47815065.6, 83.4}, 2, 3), GetParam().detail);
}

// 10485760 is 10 * 1048576 and so reads as 10 MiB with the exact count behind it, while 512 stays
// in plain bytes. Only the English words tell "1 byte" from "512 bytes".
INSTANTIATE_TEST_SUITE_P(
    Languages, MessageWords,
    ::testing::Values(
        WordsCase{"Japanese", UiLanguage::kJapanese, "ファイルを作成しました",
                  "ファイルのサイズは1から52428800までで入力して下さい。",
                  "「テキストモードで使用する文字」に最低1つチェックを入れて下さい。",
                  "残したファイル:\na[0].bin: 10 MiB（10,485,760 バイト）\na[1].bin: 512 バイト、書きかけ\n"
                  "a[2].bin: 1 バイト、全て書き込んだが同期かクローズに失敗",
                  "残り 0:01:23  45.6 MiB/s  2 / 3"},
        WordsCase{"English", UiLanguage::kEnglish, "The files have been created.",
                  "Please enter a file size from 1 to 52428800.",
                  "Please check at least one box under \"Characters used in text mode\".",
                  "Files kept:\na[0].bin: 10 MiB (10,485,760 bytes)\na[1].bin: 512 bytes, cut short\n"
                  "a[2].bin: 1 byte, written in full, but its sync or close failed",
                  "0:01:23 left  45.6 MiB/s  2 / 3"}),
    [](const auto& info) { return info.param.name; });

struct ReasonCase {
    std::errc error;
    const char* japanese;
    const char* english;
};

class SystemReason : public ::testing::TestWithParam<ReasonCase> {
protected:
    void TearDown() override { LoadCatalog(UiLanguage::kJapanese); }
};

// The reason of a failed call speaks the loaded language, whatever language the system speaks.
TEST_P(SystemReason, SpeaksTheLoadedLanguage) {
    // make_error_code puts the value in the generic category, whose numbers are errno values. That
    // is why the EDQUOT case below can be a cast errno: std::errc has no enumerator for it.
    const std::error_code error = std::make_error_code(GetParam().error);
    LoadCatalog(UiLanguage::kJapanese);
    EXPECT_EQ(SystemReasonText(error), GetParam().japanese);
    // The same error object is asked again after the switch, so a text kept from the first call
    // would fail here.
    LoadCatalog(UiLanguage::kEnglish);
    EXPECT_EQ(SystemReasonText(error), GetParam().english);
}

// No name function is given, so gtest numbers these cases from 0. Where EDQUOT is not defined, the
// cases after it move down by one.
INSTANTIATE_TEST_SUITE_P(
    Errors, SystemReason,
    ::testing::Values(
        ReasonCase{std::errc::no_space_on_device, "デバイスに空き領域がありません",
                   "No space left on device"},
        ReasonCase{std::errc::file_too_large, "ファイルが大きすぎます", "File too large"},
        ReasonCase{std::errc::permission_denied, "許可がありません", "Permission denied"},
        ReasonCase{std::errc::operation_not_permitted, "操作は許可されていません", "Operation not permitted"},
        ReasonCase{std::errc::file_exists, "ファイルが既に存在します", "File exists"},
        ReasonCase{std::errc::no_such_file_or_directory, "そのようなファイルやディレクトリはありません",
                   "No such file or directory"},
        ReasonCase{std::errc::read_only_file_system, "読み込み専用のファイルシステムです",
                   "Read-only file system"},
#ifdef EDQUOT
        ReasonCase{static_cast<std::errc>(EDQUOT), "ディスク使用量の制限を超えました", "Disk quota exceeded"},
#endif
        ReasonCase{std::errc::io_error, "入出力エラーです", "Input/output error"},
        ReasonCase{std::errc::bad_file_descriptor, "不正なファイル記述子です", "Bad file descriptor"},
        ReasonCase{std::errc::broken_pipe, "パイプが切断されました", "Broken pipe"},
        ReasonCase{std::errc::not_a_directory, "ディレクトリではありません", "Not a directory"},
        ReasonCase{std::errc::is_a_directory, "ディレクトリです", "Is a directory"},
        ReasonCase{std::errc::filename_too_long, "ファイル名が長すぎます", "File name too long"},
        ReasonCase{std::errc::not_enough_memory, "メモリが足りません", "Cannot allocate memory"}));

}  // namespace
}  // namespace padmill
