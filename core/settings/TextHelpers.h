#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Small text and hexadecimal helpers. They keep no state, work on single bytes and report no
// errors: bad input gives false, nothing (an empty optional) or the caller's fallback. Any thread
// may call them.
namespace padmill {

// The text without the bytes of code 32 or less (blanks and control bytes) at either end.
std::string TrimBlanks(const std::string& text);

// A text of one or more digits 0-9 and nothing else, read as a number up to 4294967295; nothing for
// any other text.
std::optional<uint32_t> ReadWholeNumber(std::string_view text);

// True for a non-empty text made only of the digits 0-9, A-F and a-f.
bool IsHexText(const std::string& text);

// Reads one or two hex digits (bytes below 33 trimmed from both ends, a lone digit read as 0d,
// only the first two digits counted); fallback when the text is not hexadecimal.
uint8_t HexTextToByte(const std::string& text, uint8_t fallback);

// The low byte of value in upper-case hex without leading zeros, padded with '0' to width.
std::string ByteToHexText(uint32_t value, int32_t width);

// 0-9, A-F, a-f give 0 to 15; any other byte gives fallback.
int32_t HexDigitToValue(char digit, int32_t fallback);

// The low four bits as '0'-'9' or 'A'-'F'.
char NibbleToHexChar(uint32_t value);

}  // namespace padmill
