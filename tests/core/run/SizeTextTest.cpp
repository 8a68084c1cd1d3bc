/*
 * Runs ReadSizeText over tables of texts, one text per test, and looks at the readable flag and,
 * for texts that should be read, at the value. Ordinary texts must give the matching number,
 * malformed ones must be refused, and extreme exponents must stay readable while landing above the
 * largest size or not above 0. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "run/SizeText.h"

namespace padmill {
namespace {

struct ReadableCase {
    std::string text;
    double value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadableCase.
void PrintTo(const ReadableCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ReadableSizeTextTest : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableSizeTextTest, ReadsTheValue) {
    const SizeReading reading = ReadSizeText(GetParam().text);
    EXPECT_TRUE(reading.readable) << "'" << GetParam().text << "'";
    EXPECT_DOUBLE_EQ(reading.value, GetParam().value) << "'" << GetParam().text << "'";
}

// Spaces around the number and a sign directly before it are accepted, and a bare exponent mark
// adds nothing, so "1E" is 1. Fractions are reached through the exponent: "15e-1" is 15 / 10 =
// 1.5.
INSTANTIATE_TEST_SUITE_P(Texts, ReadableSizeTextTest,
                         ::testing::Values(ReadableCase{"5", 5}, ReadableCase{"+5", 5},
                                           ReadableCase{"  5  ", 5}, ReadableCase{"1e3", 1000},
                                           ReadableCase{"1E", 1}, ReadableCase{"15e-1", 1.5},
                                           ReadableCase{"-5", -5}, ReadableCase{"5e-1", 0.5},
                                           ReadableCase{"2E+2", 200}, ReadableCase{"0", 0},
                                           ReadableCase{"007", 7}, ReadableCase{"1073741824", 1073741824.0}));

class UnreadableSizeTextTest : public ::testing::TestWithParam<std::string> {};

TEST_P(UnreadableSizeTextTest, IsRefused) {
    EXPECT_FALSE(ReadSizeText(GetParam()).readable) << "'" << GetParam() << "'";
}

// Tabs are refused where spaces pass, and so is a decimal point, although the same value can be
// written with an exponent.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableSizeTextTest,
                         ::testing::Values("", "   ", "10KB", "\xEF\xBC\x95", "\t5", "e3", "1.5", "+", "- 5",
                                           "5 5", "5\t", "0x10", "1e3e"));

// No exponent, however long, may overflow: a huge value is readable and above every maximum, a tiny
// one readable and not above 0.
class ExtremeExponentTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ExtremeExponentTest, HugeReadsAboveEveryMaximum) {
    const SizeReading reading = ReadSizeText(GetParam());
    EXPECT_TRUE(reading.readable);
    EXPECT_GT(reading.value, 1073741824.0);
}

// The last text pulls both ways: 1 with 20 zeros and e-5 is 10^15, still above 1073741824, so
// neither the digits nor the exponent can be judged alone.
INSTANTIATE_TEST_SUITE_P(Texts, ExtremeExponentTest,
                         ::testing::Values("1e10", "1e309", "9e2147483647", "1e4294967296",
                                           "1e99999999999999999999999", "1" + std::string(400, '0'),
                                           "1" + std::string(20, '0') + "e-5"));

class TinyExponentTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TinyExponentTest, TinyReadsNotAboveZero) {
    const SizeReading reading = ReadSizeText(GetParam());
    EXPECT_TRUE(reading.readable);
    EXPECT_FALSE(reading.value > 0) << reading.value;
}

// A large exponent must not make a value positive by itself: one text has 0 as its digits, another
// is negative.
INSTANTIATE_TEST_SUITE_P(Texts, TinyExponentTest,
                         ::testing::Values("1e-400", "9e-2147483648", "1e-99999999999999999999999",
                                           "0e99999999999999999999", "-1e400"));

// However many digits come before it, an exponent far below them still gives a value not above 0.
TEST(SizeTextTest, ManyDigitsDoNotOutweighAFarSmallerExponent) {
    // 10^10000001 times 10^-99999999 is 10^-89999998, far below the smallest double. An exponent
    // capped at -10000000 would leave 10 instead.
    const SizeReading reading = ReadSizeText("1" + std::string(10'000'001, '0') + "e-99999999");
    EXPECT_TRUE(reading.readable);
    EXPECT_FALSE(reading.value > 0) << reading.value;
}

}  // namespace
}  // namespace padmill
