/*
 * Parses typed text and formats bytes as hexadecimal. The hex functions share HexDigitToValue and
 * NibbleToHexChar for single digits, and IsHexText passes -1 as the fallback to tell a bad digit
 * from the value 0.
 */
#include "settings/TextHelpers.h"

#include <charconv>

namespace padmill {

std::string TrimBlanks(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // Without the cast, bytes of 128 and up would be negative where char is signed, and would be
    // trimmed as blanks.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::optional<uint32_t> ReadWholeNumber(std::string_view text) {
    uint32_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Parsing stops at the first non-digit, so "12a" fails the end test, while 4294967296 sets the
    // range error.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

bool IsHexText(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (HexDigitToValue(c, -1) < 0) {
            return false;
        }
    }
    return true;
}

uint8_t HexTextToByte(const std::string& text, uint8_t fallback) {
    std::string digits = TrimBlanks(text);
    if (digits.size() % 2 == 1) {
        // An even length guarantees that digits[1] exists below. The zero goes in front, so "123"
        // becomes "0123" and gives 1. Empty text stays empty and takes the fallback.
        digits.insert(digits.begin(), '0');
    }
    if (!IsHexText(digits)) {
        return fallback;
    }
    return static_cast<uint8_t>(HexDigitToValue(digits[0], 0) * 16 + HexDigitToValue(digits[1], 0));
}

std::string ByteToHexText(uint32_t value, int32_t width) {
    const uint32_t b = value & 0xFFu;
    const char high = NibbleToHexChar(b >> 4);
    const char low = NibbleToHexChar(b);
    std::string text;
    if (width > 2) {
        text.append(static_cast<size_t>(width - 2), '0');
    }
    // A width below 2 drops a leading zero: 10 gives "A" at width 1, "0A" at 2 and "000A" at 4.
    if (high != '0' || width >= 2) {
        text += high;
    }
    text += low;
    return text;
}

int32_t HexDigitToValue(char digit, int32_t fallback) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return fallback;
}

char NibbleToHexChar(uint32_t value) {
    return "0123456789ABCDEF"[value & 0xFu];
}

}  // namespace padmill
