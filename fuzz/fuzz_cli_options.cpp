// The command-line option parser on any argument list: it never crashes, gives either options or
// an exit status with its text, keeps every choice in range, and reads back the options it gave
// when they are written out again in long form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CharacterSet.h"
#include "CommandLine.h"
#include "FuzzCheck.h"

namespace {

// LongForm indexes this table and the next two with ItemOf, so their order must follow the item
// numbers.
const char* const kUnitNames[] = {"byte", "kbyte", "mbyte", "gbyte"};
const char* const kNewlineNames[] = {"lf", "cr", "crlf"};
const char* const kKiloNames[] = {"1024", "1000"};
const char* const kChecksumNames[] = {"", "md5", "sha1", "sha256"};  // in ChecksumKind order

// Puts a program name in front, so that the given arguments start at index 1 as in a real argv.
// The pointers borrow from the strings in arguments, which must stay alive and unchanged during
// the call.
padmill::ParsedCommandLine Parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"padmill-cli"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return padmill::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The checked boxes in the syntax of --chars, one item per character.
std::string CharacterSetText(const std::array<bool, padmill::kCharTableSize>& boxes) {
    const padmill::CharTable table = padmill::DefaultCharTable();
    std::string text;
    for (int i = 0; i < padmill::kCharTableSize; ++i) {
        // Boxes and table share one index, so the items come out in table order. With no box
        // checked the text stays empty, and AddLongOption then passes it as an argument of its
        // own.
        if (!boxes[i]) {
            continue;
        }
        const int code = table[i].code;
        // A comma separates the items, so the comma character itself has to go by its name. If
        // space, comma and A are checked and stand in that order in the table, the text is
        // "space,comma,A".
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

// Writes the value options from count to chars even where they hold defaults, so the second parse
// gets them explicitly. The switches, checksum and seed are added only when set; leaving them out
// must read back as unset.
std::vector<std::string> LongForm(const padmill::CliOptions& options) {
    std::vector<std::string> arguments;
    const padmill::StartInput& input = options.input;
    const padmill::FunctionSettings& settings = options.settings;
    AddLongOption(arguments, "count", input.fileCountText);
    AddLongOption(arguments, "size", input.sizeText);
    AddLongOption(arguments, "unit", kUnitNames[padmill::ItemOf(input.sizeUnit)]);
    AddLongOption(arguments, "mode", std::string(padmill::OptionWord(input.mode)));
    AddLongOption(arguments, "newline", kNewlineNames[padmill::ItemOf(settings.newlineType)]);
    AddLongOption(arguments, "kilo", kKiloNames[padmill::ItemOf(settings.kiloSize)]);
    // The prefix is added here because the setting is written out without one: a text of "41"
    // becomes "--byte=0x41".
    AddLongOption(arguments, "byte", "0x" + settings.byteFormatText);
    AddLongOption(arguments, "chars", CharacterSetText(settings.charEnabled));
    if (settings.randomWrite) {
        arguments.push_back("--random");
    }
    if (options.quiet) {
        arguments.push_back("--quiet");
    }
    if (options.verbose) {
        arguments.push_back("--verbose");
    }
    if (options.force) {
        arguments.push_back("--force");
    }
    // The table's entry for no checksum is an empty string, not a name to pass on, so the option
    // is left out.
    if (options.checksum != padmill::ChecksumKind::kNone) {
        AddLongOption(arguments, "checksum", kChecksumNames[static_cast<int>(options.checksum)]);
    }
    // This asks whether a seed is present, not whether it is non-zero, so a seed of 0 is written
    // too.
    if (options.seed) {
        AddLongOption(arguments, "seed", std::to_string(*options.seed));
    }
    // Ends the options, so that a path such as "-x" or "--quiet" is read as a path. The path
    // therefore has to come last.
    arguments.push_back("--");
    arguments.push_back(input.pathText);
    return arguments;
}

// Count and size are compared as text, so "010" and "10" would count as different although they
// are the same number. Two absent seeds are equal; an absent seed and a seed of 0 are not.
void CheckSameOptions(const padmill::CliOptions& a, const padmill::CliOptions& b) {
    FUZZ_CHECK(a.input.pathText == b.input.pathText);
    FUZZ_CHECK(a.input.fileCountText == b.input.fileCountText);
    FUZZ_CHECK(a.input.sizeText == b.input.sizeText);
    FUZZ_CHECK(a.input.sizeUnit == b.input.sizeUnit && a.input.mode == b.input.mode);
    FUZZ_CHECK(a.settings.randomWrite == b.settings.randomWrite && a.quiet == b.quiet && a.seed == b.seed);
    FUZZ_CHECK(a.settings.newlineType == b.settings.newlineType &&
               a.settings.kiloSize == b.settings.kiloSize);
    FUZZ_CHECK(a.settings.byteFormatText == b.settings.byteFormatText);
    FUZZ_CHECK(a.settings.charEnabled == b.settings.charEnabled);
    FUZZ_CHECK(a.verbose == b.verbose && a.force == b.force && a.checksum == b.checksum);
}

}  // namespace

// The input is the argument list, arguments separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Starts with one empty argument, so empty input means a single empty argument rather than
    // none. The bytes a, 0, 0, b give "a", "" and "b". As zero bytes only separate, no argument
    // holds one and c_str() passes each in full.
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
        // Output text goes with status 0 and no output text with a non-zero status. Together with
        // the check above, a non-zero status must therefore bring an error text.
        FUZZ_CHECK(parsed.output.empty() == (parsed.exitCode != 0));
        return 0;
    }
    const padmill::CliOptions& options = *parsed.options;
    FUZZ_CHECK(parsed.exitCode == 0 && parsed.error.empty());
    // These range checks have to run before LongForm, which uses the item numbers of the unit and
    // newline as array indexes.
    FUZZ_CHECK(padmill::ItemOf(options.input.sizeUnit) >= 0 && padmill::ItemOf(options.input.sizeUnit) <= 3);
    FUZZ_CHECK(padmill::ItemOf(options.input.mode) >= 0 && padmill::ItemOf(options.input.mode) <= 2);
    FUZZ_CHECK(padmill::ItemOf(options.settings.newlineType) >= 0 &&
               padmill::ItemOf(options.settings.newlineType) <= 2);
    FUZZ_CHECK(options.settings.kiloSize == padmill::KiloSize::kBytes1024 ||
               options.settings.kiloSize == padmill::KiloSize::kBytes1000);

    // The comparison is between parsed options, not argument lists, so an option left to its
    // default and the same value written out count as equal.
    const padmill::ParsedCommandLine again = Parse(LongForm(options));
    // Has to hold before the options are dereferenced in the next line; it also means the parser
    // accepts every long form built from options it gave.
    FUZZ_CHECK(again.options.has_value());
    CheckSameOptions(options, *again.options);
    return 0;
}
