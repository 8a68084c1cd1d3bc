// The hex helpers against readings written straight from their rules, and the round trip of a
// byte through its two-digit text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "settings/TextHelpers.h"

namespace {

// The position in digits is the value: 'b' becomes 'B', found at 11. A zero byte gives -1, because
// the search covers the 16 characters of the string and not its terminator.
int ReferenceDigit(unsigned char c) {
    const std::string digits = "0123456789ABCDEF";
    const size_t upper = digits.find(static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c));
    return upper == std::string::npos ? -1 : static_cast<int>(upper);
}

bool ReferenceIsHex(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (unsigned char c : text) {
        if (ReferenceDigit(c) < 0) {
            return false;
        }
    }
    return true;
}

// Trims blanks at both ends, pads an odd length with a leading 0, and reads the first two digits
// only: " f\n" gives 15 and "1234" gives 0x12, which is 18. Every character left must be a digit,
// so "12G4" gives fallback.
uint8_t ReferenceHexToByte(const std::string& text, uint8_t fallback) {
    const auto isBlank = [](unsigned char c) { return c < 33; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    std::string core = text.substr(begin, end - begin);
    if (core.size() % 2 == 1) {
        core = "0" + core;
    }
    // Also catches a text that is empty after trimming, before core[0] and core[1] are read.
    if (!ReferenceIsHex(core)) {
        return fallback;
    }
    return static_cast<uint8_t>(ReferenceDigit(core[0]) * 16 + ReferenceDigit(core[1]));
}

// Uses the low 8 bits alone, and width only ever pads: 0x1A5 at width 4 gives "00A5", at width 1
// "A5".
std::string ReferenceByteToHex(uint32_t value, int32_t width) {
    const char* digits = "0123456789ABCDEF";
    const unsigned b = value & 0xFF;
    std::string text = b >= 16 ? std::string{digits[b >> 4], digits[b & 15]} : std::string{digits[b]};
    // The signed cast lets a negative width end the loop at once.
    while (static_cast<int32_t>(text.size()) < width) {
        text = "0" + text;
    }
    return text;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

void CheckRoundTrip(uint8_t byte, uint8_t fallback) {
    // At width 1 a byte below 16 has a single digit, which takes the odd-length path of the
    // reader.
    for (int32_t width : {1, 2}) {
        const std::string text = padmill::ByteToHexText(byte, width);
        FUZZ_CHECK(padmill::IsHexText(text));
        FUZZ_CHECK(padmill::HexTextToByte(text, fallback) == byte);
        FUZZ_CHECK(padmill::HexTextToByte(" \t" + Lower(text) + "\r\n", fallback) == byte);
    }
    FUZZ_CHECK(padmill::ByteToHexText(byte, 2).size() == 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const uint8_t fallback = data[0];
    // The second byte fills bits 8 to 15, which ByteToHexText has to ignore.
    const uint32_t value = data[1] | static_cast<uint32_t>(data[2]) << 8;
    const int32_t width = static_cast<int8_t>(data[2]) / 4;  // -32 to 31: wide enough, never huge
    // Exactly three bytes leave an empty text, which is not hex and has to yield fallback.
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    FUZZ_CHECK(padmill::IsHexText(text) == ReferenceIsHex(text));
    FUZZ_CHECK(padmill::HexTextToByte(text, fallback) == ReferenceHexToByte(text, fallback));
    FUZZ_CHECK(padmill::ByteToHexText(value, width) == ReferenceByteToHex(value, width));
    CheckRoundTrip(data[1], fallback);
    return 0;
}
