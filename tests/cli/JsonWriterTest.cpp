/*
 * Checks JSON output by exact text: a table of strings goes through JsonString one case at a time,
 * and a single document built with JsonWriter covers nesting, separators and number forms.
 */
#include <gtest/gtest.h>

#include <string>

#include "JsonWriter.h"

namespace padmill {
namespace {

struct EscapeCase {
    // Also the test's name suffix, so GoogleTest needs it unique and made of letters, digits or
    // underscores.
    const char* name;
    // A std::string with an explicit length can hold the NUL byte of OtherControls.
    std::string text;
    std::string json;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in EscapeCase's namespace.
void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class JsonStringTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringTest, EscapesAsRfc8259AndReplacesWhatIsNoUtf8) {
    EXPECT_EQ(JsonString(GetParam().text), GetParam().json);
}

// Each byte of an ill-formed sequence gives its own U+FFFD: the three bytes ED A0 80 become three.
// 7F stays unescaped.
INSTANTIATE_TEST_SUITE_P(
    Strings, JsonStringTest,
    ::testing::Values(
        EscapeCase{"Plain", "a b/c~", "\"a b/c~\""}, EscapeCase{"QuoteAndBackslash", "\"\\", "\"\\\"\\\\\""},
        EscapeCase{"ShortEscapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        EscapeCase{"OtherControls", std::string("\x00\x01\x1F\x7F", 4), "\"\\u0000\\u0001\\u001F\x7F\""},
        EscapeCase{"Utf8KeptAsIs", "\xE6\x97\xA5 \xF0\x9F\x98\x80", "\"\xE6\x97\xA5 \xF0\x9F\x98\x80\""},
        EscapeCase{"StrayBytes",
                   "a\xFF"
                   "b\x80",
                   "\"a\xEF\xBF\xBD"
                   "b\xEF\xBF\xBD\""},
        EscapeCase{"CutSequence", "\xE6\x97", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"Overlong", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"Surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        EscapeCase{"BeyondU10FFFF", "\xF4\x90\x80\x80",
                   "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}),
    [](const auto& info) { return info.param.name; });

TEST(JsonWriterTest, SeparatesValuesAndEndsTheDocumentWithANewline) {
    JsonWriter json;
    json.BeginObject();
    json.Key("a");
    json.BeginArray();
    // The largest uint64_t, whose digits a double could not hold exactly.
    json.Number(uint64_t{18446744073709551615u});
    json.Bool(false);
    json.Null();
    json.BeginObject();
    json.EndObject();
    json.EndArray();
    json.Key("s");
    json.Millionths(1250000);
    json.Key("t");
    // The fraction is zero-padded to six digits: 42 gives 0.000042.
    json.Millionths(42);
    json.EndObject();
    EXPECT_EQ(json.Text(), "{\"a\":[18446744073709551615,false,null,{}],\"s\":1.250000,\"t\":0.000042}\n");
}

}  // namespace
}  // namespace padmill
