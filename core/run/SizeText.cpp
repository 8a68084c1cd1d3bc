#include "run/SizeText.h"

#include <cstdlib>
#include <limits>

namespace padmill {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Far beyond the range of a double either way, yet small enough to add the digit count to.
constexpr long kExponentLimit = 1'000'000;

// Enough digits to round any decimal to the nearest double, given a last digit that stands for
// whatever nonzero digits were cut.
constexpr size_t kDecidingDigits = 800;

// The digits without leading zeros and with trailing ones moved into the exponent, and at most
// kDecidingDigits + 1 of them: the same number for strtod, which not every C library rounds
// correctly from millions of digits.
std::string SignificantDigits(const std::string& digits, long& exponent) {
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return "0";
    }
    const size_t last = digits.find_last_not_of('0');
    exponent += static_cast<long>(digits.size() - 1 - last);
    std::string kept = digits.substr(first, last + 1 - first);
    if (kept.size() > kDecidingDigits) {
        exponent += static_cast<long>(kept.size() - kDecidingDigits - 1);
        kept.resize(kDecidingDigits);
        kept += '1';  // the cut digits, all zero ones being gone already, were not all zero
    }
    return kept;
}

}  // namespace

SizeReading ReadSizeText(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t digitsBegin = i;
    while (i < n && IsDigit(text[i])) {
        ++i;
    }
    if (i == digitsBegin) {
        return {};
    }
    const std::string digits = text.substr(digitsBegin, i - digitsBegin);
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < n && IsDigit(text[i])) {
            // Past the limit plus the digit count the result is infinity or 0 whatever follows.
            if (exponent < kExponentLimit + static_cast<long>(digits.size())) {
                exponent = exponent * 10 + (text[i] - '0');
            }
            ++i;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i != n) {
        return {};
    }
    // strtod rounds the decimal correctly and saturates to infinity or underflows to 0.
    const std::string significant = SignificantDigits(digits, exponent);
    const std::string decimal = significant + "e" + std::to_string(exponent);
    const double magnitude = std::strtod(decimal.c_str(), nullptr);
    return {true, negative ? -magnitude : magnitude};
}

uint32_t LargestSize(SizeUnit sizeUnit) {
    switch (sizeUnit) {
        case SizeUnit::kByte:
            return 1073741824;
        case SizeUnit::kKByte:
            return 52428800;
        case SizeUnit::kMByte:
            return 51200;
        case SizeUnit::kGByte:
            break;
    }
    return 50;
}

uint32_t WholeSizeOf(const std::string& sizeText) {
    return WholeSizeOf(ReadSizeText(sizeText));
}

uint32_t WholeSizeOf(const SizeReading& reading) {
    const double value = reading.value;
    if (!(value >= 1.0)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

}  // namespace padmill
