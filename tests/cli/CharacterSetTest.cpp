/*
 * Checks ParseCharacterSet from both sides: one suite compares the codes it chooses with an
 * expected string, the other expects no value for a list it must refuse. Chosen codes are turned
 * back into text in ascending order, so neither the order nor the repetition of items in the input
 * affects the comparison.
 */
#include "CharacterSet.h"

#include <gtest/gtest.h>

#include <string>

namespace padmill {
namespace {

struct SetCase {
    const char* text;
    std::string expectedCharacters;  // every chosen character, in code order
};

class CharacterSetReading : public ::testing::TestWithParam<SetCase> {};

std::string CharactersOf(const CharacterCodes& codes) {
    std::string characters;
    for (size_t code = 0; code < codes.size(); ++code) {
        if (codes.test(code)) {
            characters += static_cast<char>(code);
        }
    }
    return characters;
}

// Tab and newline have lower codes than space, so this text is already in the order CharactersOf
// produces.
std::string AllTextCharacters() {
    std::string characters = "\t\n";
    for (char c = ' '; c <= '~'; ++c) {
        characters += c;
    }
    return characters;
}

TEST_P(CharacterSetReading, ChoosesTheNamedCharacters) {
    const std::optional<CharacterCodes> codes = ParseCharacterSet(GetParam().text);
    ASSERT_TRUE(codes.has_value());
    EXPECT_EQ(CharactersOf(*codes), GetParam().expectedCharacters);
}

// In "!--" the last dash ends a range: codes 0x21 to 0x2D, 13 characters. "c,a-c,b" overlaps
// itself and still yields each letter once.
INSTANTIATE_TEST_SUITE_P(Items, CharacterSetReading,
                         ::testing::Values(SetCase{"all", AllTextCharacters()}, SetCase{"", ""},
                                           SetCase{"x", "x"}, SetCase{"tab,newline,space,comma", "\t\n ,"},
                                           SetCase{"a-c,0-2", "012abc"}, SetCase{"!--", "!\"#$%&'()*+,-"},
                                           SetCase{"-", "-"}, SetCase{"~-~", "~"}, SetCase{"c,a-c,b", "abc"},
                                           SetCase{"all,x", AllTextCharacters()}));

class CharacterSetRefusal : public ::testing::TestWithParam<const char*> {};

TEST_P(CharacterSetRefusal, GivesNothing) {
    EXPECT_FALSE(ParseCharacterSet(GetParam()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Items, CharacterSetRefusal,
                         ::testing::Values("a,,b", ",", "x,", "a-", "z-a", "abc", " ", "\x7f", "\xc3\xa9",
                                           "ALL", "tabs", "a-\t"));

}  // namespace
}  // namespace padmill
