// The command-line option parser on any argument list: it never crashes, gives either options or
// an exit status with its text, keeps every choice in range, and reads back the options it gave
// when they are written out again in long form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CharacterSet.h"
#include "CommandLine.h"
#include "FuzzCheck.h"

namespace {

const char* const kUnitNames[] = {"byte", "kbyte", "mbyte", "gbyte"};
const char* const kModeNames[] = {"text", "binary", "byte"};
const char* const kNewlineNames[] = {"lf", "cr", "crlf"};
const char* const kKiloNames[] = {"1024", "1000"};

padmill::ParsedCommandLine Parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"padmill-cli"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return padmill::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

bool OnlyTextCharacters(const padmill::CharacterCodes& codes) {
    for (size_t code = 0; code < codes.size(); ++code) {
        if (codes.test(code) && code != 9 && code != 10 && (code < 32 || code > 126)) {
            return false;
        }
    }
    return true;
}

// The character set in the syntax of --chars, one item per character.
std::string CharacterSetText(const padmill::CharacterCodes& codes) {
    std::string text;
    for (size_t code = 0; code < codes.size(); ++code) {
        if (!codes.test(code)) {
            continue;
        }
        const std::string item = code == 9     ? "tab"
                                 : code == 10  ? "newline"
                                 : code == 32  ? "space"
                                 : code == ',' ? "comma"
                                               : std::string(1, static_cast<char>(code));
        text += (text.empty() ? "" : ",") + item;
    }
    return text;
}

// "--name=value", or "--name" and an empty value as two arguments: an empty value after "=" makes
// the parser take the next argument as the value instead.
void AddLongOption(std::vector<std::string>& arguments, const std::string& name, const std::string& value) {
    if (value.empty()) {
        arguments.insert(arguments.end(), {"--" + name, value});
    } else {
        arguments.push_back("--" + name + "=" + value);
    }
}

std::vector<std::string> LongForm(const padmill::CliOptions& options) {
    std::vector<std::string> arguments;
    AddLongOption(arguments, "count", options.fileCountText);
    AddLongOption(arguments, "size", options.sizeText);
    AddLongOption(arguments, "unit", kUnitNames[options.sizeUnit]);
    AddLongOption(arguments, "mode", kModeNames[options.mode]);
    AddLongOption(arguments, "newline", kNewlineNames[options.newlineItem]);
    AddLongOption(arguments, "kilo", kKiloNames[options.kiloItem]);
    AddLongOption(arguments, "byte", "0x" + options.byteFormatText);
    AddLongOption(arguments, "chars", CharacterSetText(options.characters));
    if (options.randomWrite) {
        arguments.push_back("--random");
    }
    if (options.quiet) {
        arguments.push_back("--quiet");
    }
    if (options.seed) {
        AddLongOption(arguments, "seed", std::to_string(*options.seed));
    }
    arguments.push_back("--");
    arguments.push_back(options.path);
    return arguments;
}

void CheckSameOptions(const padmill::CliOptions& a, const padmill::CliOptions& b) {
    FUZZ_CHECK(a.path == b.path);
    FUZZ_CHECK(a.fileCountText == b.fileCountText);
    FUZZ_CHECK(a.sizeText == b.sizeText);
    FUZZ_CHECK(a.sizeUnit == b.sizeUnit && a.mode == b.mode);
    FUZZ_CHECK(a.randomWrite == b.randomWrite && a.quiet == b.quiet && a.seed == b.seed);
    FUZZ_CHECK(a.newlineItem == b.newlineItem && a.kiloItem == b.kiloItem);
    FUZZ_CHECK(a.byteFormatText == b.byteFormatText);
    FUZZ_CHECK(a.characters == b.characters);
}

}  // namespace

// The input is the argument list, arguments separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    const padmill::ParsedCommandLine parsed = Parse(arguments);
    if (!parsed.options) {
        FUZZ_CHECK(!parsed.output.empty() || !parsed.error.empty());
        FUZZ_CHECK(parsed.output.empty() == (parsed.exitCode != 0));
        return 0;
    }
    const padmill::CliOptions& options = *parsed.options;
    FUZZ_CHECK(parsed.exitCode == 0 && parsed.error.empty());
    FUZZ_CHECK(options.sizeUnit >= 0 && options.sizeUnit <= 3);
    FUZZ_CHECK(options.mode >= 0 && options.mode <= 2);
    FUZZ_CHECK(options.newlineItem >= 0 && options.newlineItem <= 2);
    FUZZ_CHECK(options.kiloItem >= 0 && options.kiloItem <= 1);
    FUZZ_CHECK(OnlyTextCharacters(options.characters));

    const padmill::ParsedCommandLine again = Parse(LongForm(options));
    FUZZ_CHECK(again.options.has_value());
    CheckSameOptions(options, *again.options);
    return 0;
}
