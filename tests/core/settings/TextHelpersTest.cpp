/*
 * Checks the conversions between typed text and numbers: whole decimal numbers, hex text to a
 * byte, and a byte back to hex text. Most checks are tables of cases, each run through one
 * function, with the edge inputs listed beside the ordinary ones. Bad input is reported in
 * different ways: ReadWholeNumber returns nullopt, IsHexText returns false, and the hex readers
 * return a fallback chosen by the caller. The functions are called directly and the tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "settings/TextHelpers.h"

namespace padmill {
namespace {

struct HexTextCase {
    std::string text;
    bool isHex;
};

void PrintTo(const HexTextCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

// A missing number means the text must be refused, which keeps a refusal apart from a valid 0.
struct WholeNumberCase {
    std::string text;
    std::optional<uint32_t> number;
};

void PrintTo(const WholeNumberCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ReadWholeNumberTest : public ::testing::TestWithParam<WholeNumberCase> {};

TEST_P(ReadWholeNumberTest, ReadsDigitsAloneUpTo32Bits) {
    EXPECT_EQ(ReadWholeNumber(GetParam().text), GetParam().number);
}

// 4294967295 is the largest 32-bit value; one more must be refused and not wrap to 0. Leading
// zeros are plain decimal, so "007" is 7, but signs, spaces and a 0x prefix are refused, not
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadWholeNumberTest,
    ::testing::Values(WholeNumberCase{"0", 0u}, WholeNumberCase{"007", 7u},
                      WholeNumberCase{"4294967295", 4294967295u}, WholeNumberCase{"4294967296", std::nullopt},
                      WholeNumberCase{"", std::nullopt}, WholeNumberCase{"-1", std::nullopt},
                      WholeNumberCase{"+1", std::nullopt}, WholeNumberCase{" 1", std::nullopt},
                      WholeNumberCase{"1 ", std::nullopt}, WholeNumberCase{"0x10", std::nullopt},
                      WholeNumberCase{"12a", std::nullopt}));

class IsHexTextTest : public ::testing::TestWithParam<HexTextCase> {};

TEST_P(IsHexTextTest, AcceptsOnlyANonEmptyRunOfHexDigits) {
    EXPECT_EQ(IsHexText(GetParam().text), GetParam().isHex) << "'" << GetParam().text << "'";
}

// Spaces are refused here, although HexTextToByte accepts them around the digits. The last case
// consists of three bytes above 0x7F, none of them an ASCII hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, IsHexTextTest,
                         ::testing::Values(HexTextCase{"0A", true}, HexTextCase{"0a", true},
                                           HexTextCase{"FF", true}, HexTextCase{"7", true},
                                           HexTextCase{"0123456789abcdef", true}, HexTextCase{"", false},
                                           HexTextCase{"G1", false}, HexTextCase{"0x1F", false},
                                           HexTextCase{" 7", false}, HexTextCase{"7 ", false},
                                           HexTextCase{"-", false}, HexTextCase{"\xEF\xBC\x91", false}));

struct ToByteCase {
    std::string text;
    uint8_t value;
};

void PrintTo(const ToByteCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class HexTextToByteTest : public ::testing::TestWithParam<ToByteCase> {};

// The fallback 0x55 differs from the value of each valid text in the list, so a fallback cannot
// pass for a successful reading.
TEST_P(HexTextToByteTest, ReadsTheFirstTwoDigitsOrGivesTheFallback) {
    EXPECT_EQ(HexTextToByte(GetParam().text, 0x55), GetParam().value) << "'" << GetParam().text << "'";
}

// An odd number of digits reads as if a 0 stood in front: "7" gives 0x07, and "123" reads like
// "0123" and gives 0x01, while "1234" gives 0x12. White space around the digits is dropped, but a
// space between them, as in "1 2", leads to the fallback.
INSTANTIATE_TEST_SUITE_P(Texts, HexTextToByteTest,
                         ::testing::Values(ToByteCase{"A", 0x0A}, ToByteCase{"a", 0x0A},
                                           ToByteCase{"ff", 0xFF}, ToByteCase{"00", 0x00},
                                           ToByteCase{" 7 ", 0x07}, ToByteCase{"\t7\n", 0x07},
                                           ToByteCase{"123", 0x01}, ToByteCase{"1234", 0x12},
                                           ToByteCase{"", 0x55}, ToByteCase{"  ", 0x55},
                                           ToByteCase{"G1", 0x55}, ToByteCase{"0x1F", 0x55},
                                           ToByteCase{"1 2", 0x55}));

struct ToTextCase {
    uint32_t value;
    int32_t width;
    std::string text;
};

void PrintTo(const ToTextCase& c, std::ostream* out) {
    *out << c.value << " width " << c.width;
}

class ByteToHexTextTest : public ::testing::TestWithParam<ToTextCase> {};

TEST_P(ByteToHexTextTest, WritesTheLowByteUpperCasePaddedToWidth) {
    EXPECT_EQ(ByteToHexText(GetParam().value, GetParam().width), GetParam().text);
}

// Only the low byte counts, so 0x1F5 becomes "F5". The width pads with zeros and never cuts: 0xFF
// at width 1 is still "FF", and a width of 0 or -3 adds nothing.
INSTANTIATE_TEST_SUITE_P(Values, ByteToHexTextTest,
                         ::testing::Values(ToTextCase{0x0A, 2, "0A"}, ToTextCase{0x0A, 1, "A"},
                                           ToTextCase{0x0A, 0, "A"}, ToTextCase{0x0A, 4, "000A"},
                                           ToTextCase{0x00, 2, "00"}, ToTextCase{0x00, 1, "0"},
                                           ToTextCase{0xFF, 1, "FF"}, ToTextCase{0xFF, 4, "00FF"},
                                           ToTextCase{0x1F5, 2, "F5"}, ToTextCase{0xAB, -3, "AB"},
                                           ToTextCase{0xab, 2, "AB"}));

TEST(HexHelpersTest, EveryByteSurvivesTheRoundTripThroughTwoDigits) {
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (uint32_t value = 0; value <= 255; ++value) {
        EXPECT_EQ(HexTextToByte(ByteToHexText(value, 2), 0x55), value);
    }
}

TEST(HexHelpersTest, DigitValuesAndTheFallbackForEveryOtherByte) {
    EXPECT_EQ(HexDigitToValue('0', -1), 0);
    EXPECT_EQ(HexDigitToValue('9', -1), 9);
    EXPECT_EQ(HexDigitToValue('A', -1), 10);
    EXPECT_EQ(HexDigitToValue('f', -1), 15);
    // The fallback comes back unchanged, even when it is negative or larger than a digit's value.
    EXPECT_EQ(HexDigitToValue('G', -7), -7);
    EXPECT_EQ(HexDigitToValue(' ', 99), 99);
    // With its top bit lost, 0xB1 would be 0x31, the digit 1. It must count as no digit, also
    // where char is signed and the value is negative.
    EXPECT_EQ(HexDigitToValue(static_cast<char>(0xB1), 42), 42);
    EXPECT_EQ(NibbleToHexChar(0), '0');
    EXPECT_EQ(NibbleToHexChar(10), 'A');
    // Only the low four bits are used: 0x1F gives F.
    EXPECT_EQ(NibbleToHexChar(0x1F), 'F');
}

}  // namespace
}  // namespace padmill
