#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CharacterSet.h"

namespace padmill {

// One run as the command line asks for it: the main window's inputs and the function settings,
// each starting at the program's start-up default. Texts stay as typed; the core checks them.
struct CliOptions {
    std::string path;
    std::string fileCountText = "1";
    std::string sizeText = "1024";
    int32_t sizeUnit = 0;  // 0 Byte, 1 KByte, 2 MByte, 3 GByte
    int32_t mode = 0;      // 0 text, 1 binary, 2 byte format
    bool randomWrite = false;
    int32_t newlineItem = 0;  // 0 LF, 1 CR, 2 CR+LF
    int32_t kiloItem = 0;     // 0 1024, 1 1000
    std::string byteFormatText = "00";
    CharacterCodes characters = *ParseCharacterSet("all");
    std::optional<uint32_t> seed;  // none: seeded from the clock
    bool quiet = false;

    bool operator==(const CliOptions&) const = default;
};

// The outcome of reading the command line: either options for a run, or an exit status with the
// text to print (help or version on standard output, a bad option on standard error).
struct ParsedCommandLine {
    std::optional<CliOptions> options;
    int exitCode = 0;
    std::string output;
    std::string error;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace padmill
