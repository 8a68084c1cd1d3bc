#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CharacterSet.h"
#include "Digest.h"
#include "content/NoiseShape.h"
#include "run/StartCommand.h"
#include "settings/FunctionSettings.h"

namespace padmill {

// One run as the command line asks for it: the main window's inputs and the function settings,
// each starting at the program's start-up default. Texts stay as typed; the core checks them.
struct CliOptions {
    StartInput input{"", "1", "1024", SizeUnit::kByte, ContentMode::kText};
    FunctionSettings settings = DefaultFunctionSettings();
    std::optional<uint32_t> seed;  // none: drawn from the system's random source
    bool quiet = false;
    bool verbose = false;
    ChecksumKind checksum = ChecksumKind::kNone;
    bool verify = false;  // read the files the run would make and compare them
    bool force = false;   // go ahead when the file system looks too small
    bool json = false;    // a JSON report on standard output when the run ends
    WriteOptions write;
    NoiseShares noise;  // the shares of --mode noise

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

// The word an option takes for a value, as --help shows it.
std::string_view OptionWord(ContentMode mode);
std::string_view OptionWord(NewlineStyle style);
std::string_view OptionWord(IoMode io);
std::string_view OptionWord(ChecksumKind kind);

}  // namespace padmill
