#pragma once

#include <cstdint>
#include <string>

namespace padmill {

// The values of one run as they stood when the Start command accepted them. path and fileCount
// reach the worker through the settings record (SetOutputPath); the rest travel here.
struct OutputRequest {
    std::string path;
    int32_t fileCount = 1;
    std::string sizeText;
    int32_t sizeUnit = 0;  // 0 Byte, 1 KByte, 2 MByte, 3 GByte
    int32_t mode = 0;      // 0 text, 1 binary, 2 byte format
};

struct SizeReading {
    bool readable = false;
    double value = 0.0;
};

// Reads a size text: spaces, an optional sign, one or more ASCII digits, an optional exponent
// (E or e, an optional sign, digits; a bare E is exponent 0), spaces, nothing else. The value is
// the digits times ten to the exponent. A value too large for a double reads as infinity, one too
// small as 0; no exponent, however long, can overflow.
SizeReading ReadSizeText(const std::string& text);

// The size the worker writes for a size text: the whole part of its reading, 0 for a value below 1
// (an exponent can give 5e-1) or an unreadable text, at most the largest uint32_t.
uint32_t WholeSizeOf(const std::string& sizeText);

}  // namespace padmill
