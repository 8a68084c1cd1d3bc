#pragma once

#include <cstdint>
#include <string>

#include "settings/Choices.h"

namespace padmill {

struct SizeReading {
    bool readable = false;
    double value = 0.0;
};

// Reads a size text: spaces, an optional sign, one or more ASCII digits, an optional exponent
// (E or e, an optional sign, digits; a bare E is exponent 0), spaces, nothing else. The value is
// the digits times ten to the exponent. A value too large for a double reads as infinity, one too
// small as 0; no exponent, however long, can overflow.
SizeReading ReadSizeText(const std::string& text);

// The largest size the unit admits (Byte 1073741824, KByte 52428800, MByte 51200, GByte 50): no
// larger size is planned, so the block counts never overflow.
uint32_t LargestSize(SizeUnit sizeUnit);

// The size the worker writes for a size text: the whole part of its reading, 0 for a value below 1
// (an exponent can give 5e-1) or an unreadable text, at most the largest uint32_t.
uint32_t WholeSizeOf(const std::string& sizeText);
// The same for a reading already made.
uint32_t WholeSizeOf(const SizeReading& reading);

}  // namespace padmill
