// ReadSizeText against a reading written straight from the size syntax, and the Start command's
// size verdict against that reading.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "run/OutputRequest.h"
#include "run/SizeText.h"
#include "run/StartCommand.h"
#include "settings/Velloxinfo.h"

namespace {

// A readable size text taken apart: sign, significant digits (no leading zeros) and the power of
// ten that scales them, with the exponent clamped far outside the range of a double.
struct Decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<Decimal> ReferenceReading(const std::string& text) {
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
    };
    Decimal result;
    skipSpaces();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        result.negative = text[i++] == '-';
    }
    std::string mantissa;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        mantissa += text[i++];
    }
    if (mantissa.empty()) {
        return std::nullopt;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i++] == '-';
        }
        while (i < text.size() && IsAsciiDigit(text[i])) {
            exponent = std::min(exponent * 10 + (text[i++] - '0'), 1'000'000'000LL);
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    skipSpaces();
    if (i != text.size()) {
        return std::nullopt;
    }
    const size_t firstNonZero = mantissa.find_first_not_of('0');
    result.digits = firstNonZero == std::string::npos ? "" : mantissa.substr(firstNonZero);
    result.exponent = exponent;
    return result;
}

// The magnitude as a long double from the leading digits: a few units in the last place of a
// double at worst, which is all the comparison below relies on.
long double Approximate(const Decimal& decimal) {
    const size_t used = std::min<size_t>(decimal.digits.size(), 19);
    long double mantissa = 0;
    for (size_t k = 0; k < used; ++k) {
        mantissa = mantissa * 10 + (decimal.digits[k] - '0');
    }
    const long long scale = decimal.exponent + static_cast<long long>(decimal.digits.size() - used);
    return mantissa * std::pow(10.0L, static_cast<long double>(scale));
}

// Whether the decimal is a whole number below 2^53, which a double holds exactly.
std::optional<double> ExactValue(const Decimal& decimal) {
    if (decimal.exponent < 0 || decimal.digits.size() + decimal.exponent > 15) {
        return std::nullopt;
    }
    double value = 0;
    for (char digit : decimal.digits) {
        value = value * 10 + (digit - '0');
    }
    for (long long k = 0; k < decimal.exponent; ++k) {
        value *= 10;
    }
    return value;
}

void CheckValue(const Decimal& decimal, double value) {
    FUZZ_CHECK(!std::isnan(value));
    if (decimal.digits.empty()) {
        FUZZ_CHECK(value == 0);
        return;
    }
    FUZZ_CHECK(value == 0 || std::signbit(value) == decimal.negative);
    const double magnitude = std::fabs(value);
    const long long order = decimal.exponent + static_cast<long long>(decimal.digits.size());
    if (order > 310) {
        FUZZ_CHECK(std::isinf(magnitude));
        return;
    }
    if (order < -330) {
        FUZZ_CHECK(magnitude == 0);
        return;
    }
    if (const std::optional<double> exact = ExactValue(decimal)) {
        FUZZ_CHECK(magnitude == *exact);
        return;
    }
    const long double expected = Approximate(decimal);
    if (expected > static_cast<long double>(DBL_MAX) * (1 + 1e-12L)) {
        FUZZ_CHECK(std::isinf(magnitude));
        return;
    }
    const long double tolerance = expected * 1e-12L + static_cast<long double>(DBL_MIN);
    FUZZ_CHECK(std::fabs(static_cast<long double>(magnitude) - expected) <= tolerance);
}

// The Start command refuses a size with a dot, an unreadable one, and one not above 0 or above the
// unit's largest size. Values within rounding of a bound may go either way.
void CheckStartVerdict(const std::string& text, const std::optional<Decimal>& reading,
                       padmill::SizeUnit unit) {
    padmill::VelloxCommonInfo info;
    const padmill::StartDecision decision = padmill::CheckStartInput(
        info, {"missing-directory-for-fuzzing/out.bin", "1", text, unit, padmill::ContentMode::kText});
    const bool sizeRefused = decision.refusal == padmill::StartRefusal{padmill::StartRefusalReason::kBadSize,
                                                                       padmill::LargestSize(unit)};
    FUZZ_CHECK(sizeRefused ||
               decision.refusal == padmill::StartRefusal{padmill::StartRefusalReason::kFilesUnavailable});
    FUZZ_CHECK(info.GetOutputFileNames().empty());
    if (text.find('.') != std::string::npos || !reading) {
        FUZZ_CHECK(sizeRefused);
        return;
    }
    const long double largest = padmill::LargestSize(unit);
    const long double value = reading->digits.empty() ? 0 : Approximate(*reading);
    const long double signedValue = reading->negative ? -value : value;
    const bool nearBound = std::fabs(value - largest) <= largest * 1e-9L || (value > 0 && value < 1e-300L);
    if (!nearBound) {
        FUZZ_CHECK(sizeRefused == !(signedValue > 0 && signedValue <= largest));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // Item 4 stands for any index outside the four units.
    const padmill::SizeUnit unit = padmill::SizeUnitOfItem(data[0] % 5);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const padmill::SizeReading actual = padmill::ReadSizeText(text);
    const std::optional<Decimal> expected = ReferenceReading(text);
    FUZZ_CHECK(actual.readable == expected.has_value());
    if (expected) {
        CheckValue(*expected, actual.value);
    }
    CheckStartVerdict(text, expected, unit);
    return 0;
}
