#include "Messages.h"

#include <gtest/gtest.h>

#include "Translate.h"

namespace padmill {
namespace {

// Without a language loaded every text is the Japanese it is written in; a value fills its text.
TEST(Messages, ValuesFillTheirTexts) {
    EXPECT_EQ(StartRefusalText({StartRefusalReason::kBadSize, 51200}),
              "ファイルのサイズは1から51200までで入力して下さい。");
    EXPECT_EQ(StorageShortfallText({3000, 1000, 1500, std::nullopt}),
              "出力先の空き容量が足りません（必要: 3000バイト、空き: 1000バイト）。");
    EXPECT_EQ(StorageShortfallText({5000000000, 9000000000, 5000000000, 4294967295}),
              "出力先のファイルシステムに作成できるファイルは4294967295バイトまでです（1ファイル: "
              "5000000000バイト）。");
}

struct ArgumentsCase {
    const char* text;
    std::string expected;
};

class Arguments : public ::testing::TestWithParam<ArgumentsCase> {};

// A value that holds a marker itself is not read again; a marker without an argument stays.
TEST_P(Arguments, ReplaceTheirMarkersOnce) {
    EXPECT_EQ(WithArguments(GetParam().text, {"a%2", "b"}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, Arguments,
                         ::testing::Values(ArgumentsCase{"%1 and %2", "a%2 and b"},
                                           ArgumentsCase{"%2%1", "ba%2"},
                                           ArgumentsCase{"%3 100% %", "%3 100% %"}, ArgumentsCase{"", ""}));

}  // namespace
}  // namespace padmill
