#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "ExitCode.h"
#include "SizeWithUnit.h"
#include "UsageErrors.h"
#include "content/DrawTeam.h"
#include "settings/TextHelpers.h"

namespace padmill {

namespace {

// The usage line names PATH as required: a run without it is refused (after the parser, so that
// the refusal is the program's own message).
class UsageFormatter : public CLI::Formatter {
public:
    std::string make_option_usage(const CLI::Option* option) const override {
        return option->get_type_name();
    }
};

// One accepted spelling of a choice option and the value it selects.
template <typename Value>
struct Choice {
    std::string_view text;
    Value value;
};

// --unit takes the unit spellings of the size text that name a unit on their own.
const std::vector<Choice<SizeUnit>> kUnits = [] {
    std::vector<Choice<SizeUnit>> choices;
    for (const UnitSpelling& spelling : UnitOptionSpellings()) {
        choices.push_back({spelling.text, spelling.unit});
    }
    return choices;
}();
const std::vector<Choice<ContentMode>> kModes = [] {
    std::vector<Choice<ContentMode>> choices;
    for (const ContentModeFacts& facts : kContentModes) {
        choices.push_back({facts.word, facts.mode});
    }
    return choices;
}();
const std::vector<Choice<NewlineStyle>> kNewlines{
    {"lf", NewlineStyle::kLf}, {"cr", NewlineStyle::kCr}, {"crlf", NewlineStyle::kCrLf}};
const std::vector<Choice<KiloSize>> kKiloSizes{{"1024", KiloSize::kBytes1024},
                                               {"1000", KiloSize::kBytes1000}};
const std::vector<Choice<ChecksumKind>> kChecksums{
    {"md5", ChecksumKind::kMd5}, {"sha1", ChecksumKind::kSha1}, {"sha256", ChecksumKind::kSha256}};
const std::vector<Choice<IoMode>> kIoModes{
    {"auto", IoMode::kAuto}, {"buffered", IoMode::kBuffered}, {"direct", IoMode::kDirect}};

// The first spelling of value among choices.
template <typename Value>
std::string_view WordOf(const std::vector<Choice<Value>>& choices, Value value) {
    for (const Choice<Value>& choice : choices) {
        if (choice.value == value) {
            return choice.text;
        }
    }
    return {};
}

const char* const kDescription =
    "Creates one to ten dummy files of an exact size, filled with text, counting or random bytes, "
    "one repeated byte, or noise that never repeats, with chosen compressible and duplicate shares.";

const char* const kFooter =
    "Each option starts at the desktop program's default. A relative PATH is taken from the current\n"
    "directory; PATH - writes the content of one file to standard output. With --count 2 or more, each\n"
    "file name gets"
    " its index in brackets before the extension: test[0].txt, test[1].txt, ...\n"
    "Existing files are never overwritten. Ctrl-C or SIGTERM stops the run between blocks and keeps\n"
    "what was written.\n"
    "\n"
    "Messages are those of the desktop program: the closing message on standard output when the\n"
    "files are created (on standard error with PATH - or --checksum), every other message on standard\n"
    "error, a failed write followed by a line that names the file and the system's reason. An option\n"
    "it cannot take is named on standard error with what it takes. A progress bar is shown on standard\n"
    "error when it is a terminal.\n"
    "\n"
    "Exit status:\n"
    "  0    the files were created\n"
    "  1    a write failed (the file being written is kept as far as it got)\n"
    "  2    the input was refused, an option is bad, or the file system looks too small (see --force);\n"
    "       or the files were created but their --checksum lines could not be written\n"
    "  130  cancelled by Ctrl-C (SIGINT) or SIGTERM\n"
    "  141  the reader of standard output went away (as for SIGPIPE; no message)\n"
    "With --verify: 0 every file matches, 1 a file differs or cannot be read, 2 as above or when the\n"
    "verdicts cannot be written to standard output, 130 and 141 as above.\n";

template <typename Value>
std::optional<Value> LookUpChoice(const std::vector<Choice<Value>>& choices, const std::string& text) {
    const std::string key = LowerCase(text);
    for (const Choice<Value>& choice : choices) {
        if (key == choice.text) {
            return choice.value;
        }
    }
    return std::nullopt;
}

// --compressible and --duplicate: a whole percent from 0 to 99.
std::optional<uint32_t> ReadSharePercent(const std::string& text) {
    const std::optional<uint32_t> percent = ReadWholeNumber(text);
    return percent && *percent <= kMostShapePercent ? percent : std::nullopt;
}

// --block: a power of two from 512 bytes to 1 MiB, in bytes or followed by K, KiB, M or MiB, each of
// 1024.
std::optional<uint32_t> ReadNoiseBlock(const std::string& text) {
    const std::string lower = LowerCase(text);
    const size_t unitAt = std::min(lower.find_first_not_of("0123456789"), lower.size());
    const std::string unit = lower.substr(unitAt);
    const uint32_t scale = unit.empty()                   ? 1
                           : unit == "k" || unit == "kib" ? 1u << 10
                           : unit == "m" || unit == "mib" ? 1u << 20
                                                          : 0;
    const std::optional<uint32_t> number = ReadWholeNumber(std::string_view(lower).substr(0, unitAt));
    if (!number || scale == 0 || *number > kMostShapeBlock / scale) {
        return std::nullopt;
    }
    const NoiseShares shares{0, 0, *number * scale};
    return IsValidNoiseShares(shares) ? std::optional(shares.blockBytes) : std::nullopt;
}

std::optional<uint32_t> ReadDrawThreads(const std::string& text) {
    const std::optional<uint32_t> threads = ReadWholeNumber(text);
    if (!threads || *threads < 1 || *threads > DrawTeam::kMostThreads) {
        return std::nullopt;
    }
    return threads;
}

// A validator that accepts a text when read(text) succeeds. The parser words a refusal
// "NAME: <what the validator said>"; the validator says the refused text in quotes, never empty, so
// that an empty value is refused too and RefusedValue can take it back out.
template <typename Reader>
CLI::Validator Accepting(Reader read) {
    return CLI::Validator([read](std::string& text) { return read(text) ? std::string() : "'" + text + "'"; },
                          "");
}

// An option whose value read(text) gives; a refused value is named by the parser.
template <typename Value, typename Reader>
void AddReadOption(CLI::App& app, const std::string& names, Value& target, Reader read,
                   const std::string& typeName, const std::string& help) {
    app.add_option_function<std::string>(
           names, [&target, read](const std::string& text) { target = *read(text); }, help)
        ->type_name(typeName)
        ->check(Accepting(read));
}

template <typename Value>
void AddChoice(CLI::App& app, const std::string& names, Value& target,
               const std::vector<Choice<Value>>& choices, const std::string& typeName,
               const std::string& help) {
    const auto read = [&choices](const std::string& text) { return LookUpChoice(choices, text); };
    AddReadOption(app, names, target, read, typeName, help);
}

// The byte code as the dialog's edit takes it: the "0X" in front of the edit may be typed too.
std::string WithoutHexPrefix(const std::string& text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return text.substr(2);
    }
    return text;
}

// "text, binary (bytes counting 0 to 255) or byte (one byte repeated) (default text)".
std::string ModeHelp() {
    std::string help;
    for (size_t i = 0; i < kContentModes.size(); ++i) {
        const ContentModeFacts& facts = kContentModes[i];
        help += i == 0 ? "" : i + 1 == kContentModes.size() ? " or " : ", ";
        help += facts.word;
        if (!facts.note.empty()) {
            help += " (" + std::string(facts.note) + ")";
        }
    }
    return help + " (default " + std::string(OptionWord(CliOptions{}.input.mode)) + ")";
}

// The main window's inputs.
void AddRunOptions(CLI::App& app, CliOptions& options) {
    app.add_option("path", options.input.pathText,
                   "the output file; its directory must exist and no output file may exist yet")
        ->type_name("PATH");
    app.add_option("-n,--count", options.input.fileCountText, "number of files, 1 to 10 (default 1)")
        ->type_name("N");
    app.add_option("-s,--size", options.input.sizeText,
                   "size of each file: digits with an optional sign and exponent, such as 1e3, in --unit or "
                   "followed by a unit: B, K, KB, M, MB, G, GB (a KByte as --kilo says), KiB, MiB, GiB "
                   "(a KByte of 1024 bytes) (default 1024)")
        ->type_name("SIZE");
    AddChoice(app, "-u,--unit", options.input.sizeUnit, kUnits, "UNIT",
              "byte, kbyte, mbyte or gbyte, also written B, KB, MB, GB (default byte)");
    AddChoice(app, "-m,--mode", options.input.mode, kModes, "MODE", ModeHelp());
}

// The function settings dialog's options, and the seed of random content.
void AddSettingsOptions(CLI::App& app, CliOptions& options) {
    app.add_flag("-r,--random", options.settings.randomWrite,
                 "draw text and binary content at random, from the desktop program's random source, whose "
                 "bytes repeat every 16 MiB; for storage tests take --mode noise, which never repeats");
    AddChoice(app, "-l,--newline", options.settings.newlineType, kNewlines, "STYLE",
              "how text writes a newline: lf, cr or crlf (default lf)");
    AddChoice(app, "-k,--kilo", options.settings.kiloSize, kKiloSizes, "BYTES",
              "bytes in a KByte: 1024 or 1000 (default 1024)");
    app.add_option_function<std::string>(
           "-b,--byte",
           [&options](const std::string& text) { options.settings.byteFormatText = WithoutHexPrefix(text); },
           "the byte of byte mode: one or two hex digits, such as 7F (default 00)")
        ->type_name("HEX");
    app.add_option_function<std::string>(
           "-c,--chars",
           [&options](const std::string& text) {
               options.settings.charEnabled = CharBoxesOf(*ParseCharacterSet(text));
           },
           std::string("characters of text mode (default all): ") + kCharacterSetSyntaxHelp)
        ->type_name("SET")
        ->check(Accepting(ParseCharacterSet));
    app.add_option_function<std::string>(
           "-S,--seed", [&options](const std::string& text) { options.seed = ReadWholeNumber(text); },
           "seed random content and noise with N (0 to 4294967295) so that they can be made again; "
           "by default the seed is drawn from the system's random source")
        ->type_name("N")
        ->check(Accepting(ReadWholeNumber));
}

// The shape of noise content.
void AddNoiseOptions(CLI::App& app, NoiseShares& noise) {
    AddReadOption(app, "--compressible", noise.compressiblePercent, ReadSharePercent, "PERCENT",
                  "noise only: the share of each 4 KiB (or --block) chunk that repeats the chunk's own fresh "
                  "bytes, which gzip, zstd, lz4 and xz remove; never zeros or one repeated byte, 0 to 99 "
                  "(default 0)");
    AddReadOption(
        app, "--duplicate", noise.duplicatePercent, ReadSharePercent, "PERCENT",
        "noise only: the share of the blocks of --block on each file's grid that are copies of one of "
        "the 1024 distinct blocks before them, spread evenly, 0 to 99 (default 0)");
    AddReadOption(
        app, "--block", noise.blockBytes, ReadNoiseBlock, "SIZE",
        "noise only: the block of --duplicate, a power of two from 512 to 1M, in bytes or followed by "
        "K, KiB, M or MiB (default 4K)");
}

// The first option of noise given with another mode, or empty.
std::string NoiseOptionWithoutNoise(const CLI::App& app, ContentMode mode) {
    if (mode == ContentMode::kNoise) {
        return {};
    }
    for (const char* name : {"--compressible", "--duplicate", "--block"}) {
        if (app.count(name) > 0) {
            return name;
        }
    }
    return {};
}

// How the files reach the disk.
void AddWriteOptions(CLI::App& app, WriteOptions& write) {
    AddChoice(app, "--io", write.io, kIoModes, "MODE",
              "how the files reach the disk: through the page cache (buffered), around it (direct, where "
              "the file system allows it), or direct for runs of more than 1 GiB in all (default auto)");
    app.add_flag("--sparse", write.sparse,
                 "byte mode with code 00 only: make each file a hole of its size, as truncate -s does, that "
                 "reads as zeros and takes no room on the disk (nor counts against quotas)");
    app.add_flag("--sync", write.sync,
                 "put each file on the disk (fsync) before it counts as created; a failure there fails the "
                 "run like a failed write");
    AddReadOption(app, "--threads", write.drawThreads, ReadDrawThreads, "N",
                  "threads that draw random content (noise is made on one), 1 to " +
                      std::to_string(DrawTeam::kMostThreads) +
                      "; the bytes are the same for any number (default: PADMILL_THREADS, or the processors "
                      "padmill-cli may run on)");
}

// The parser would read "--size=" as "--size" taking the next argument as its value. An empty
// value after the first '=' is meant: pass it as an argument of its own ("--size=5=" keeps its
// value "5="). Nothing after "--" is an option.
std::vector<std::string> WithEmptyValuesSplit(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        optionsEnded = optionsEnded || argument == "--";
        const bool emptyValue =
            argument.size() > 3 && argument.starts_with("--") && argument.find('=') == argument.size() - 1;
        if (!optionsEnded && emptyValue) {
            arguments.push_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else {
            arguments.push_back(argument);
        }
    }
    return arguments;
}

// Moves a unit written after the size number into the unit options; returns the refusal of a
// unit that contradicts the others.
std::string TakeSizeUnit(CliOptions& options, bool unitGiven, bool kiloGiven) {
    const SizeWithUnit size = SplitSizeUnit(options.input.sizeText);
    if (!size.unit) {
        return {};
    }
    if (unitGiven) {
        return TwoUnitsText();
    }
    if (size.binaryKilo && kiloGiven && options.settings.kiloSize == KiloSize::kBytes1000) {
        return BinaryUnitWithKilo1000Message();
    }
    options.input.sizeText = size.number;
    options.input.sizeUnit = *size.unit;
    if (size.binaryKilo) {
        options.settings.kiloSize = KiloSize::kBytes1024;
    }
    return {};
}

// The parser's refusals of an option start with the option's name: "--count: 1 required N missing".
const CLI::Option* NamedOption(const CLI::App& app, const CLI::Error& error) {
    const std::string text = error.what();
    return app.get_option_no_throw(text.substr(0, text.find(':')));
}

// The value the option's validator refused (see Accepting).
std::string RefusedValue(const CLI::Option& option, const CLI::Error& error) {
    const std::string text = error.what();
    const size_t start = option.get_name().size() + std::string_view(": '").size();
    return start < text.size() ? text.substr(start, text.size() - start - 1) : std::string();
}

// "--name=value" names a flag given a value; the flag's name, or empty.
std::string LongFlagGivenValue(const CLI::App& app, const std::string& argument) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) {
        return {};
    }
    const CLI::Option* option = app.get_option_no_throw(argument.substr(0, equals));
    return option && option->get_expected_max() == 0 ? option->get_name() : std::string();
}

// In a group of short options, "-q=1" or "-rq=1", the flag before an "=" as it is written ("-q"), or
// empty. An option that takes a value takes the rest of the group as its value, "=" and all.
std::string ShortFlagGivenValue(const CLI::App& app, const std::string& argument) {
    if (!argument.starts_with("-")) {
        return {};
    }
    for (size_t i = 1; i + 1 < argument.size(); ++i) {
        const std::string written{'-', argument[i]};
        const CLI::Option* option = app.get_option_no_throw(written);
        if (!option || option->get_expected_max() != 0) {
            return {};
        }
        if (argument[i + 1] == '=') {
            return written;
        }
    }
    return {};
}

// A flag takes no value, though the parser would read "--quiet=0" as not quiet, "--quiet=" as
// --quiet and an empty PATH, and "-q=1" as -q and an unknown option "-=". The first flag written
// with a value, if any, as it is written.
std::string FlagGivenValue(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--") {
            break;
        }
        const std::string flag = argument.starts_with("--") ? LongFlagGivenValue(app, argument)
                                                            : ShortFlagGivenValue(app, argument);
        if (!flag.empty()) {
            return flag;
        }
    }
    return {};
}

// The option an argument names: "--name" before any "=value", or "-x" of a group of short options.
std::string OptionWritten(const std::string& argument) {
    return argument.starts_with("--") ? argument.substr(0, argument.find('=')) : argument.substr(0, 2);
}

// An argument the parser took no option or PATH for: an option it does not know, or one PATH too
// many. After "--" every argument is a PATH.
std::string ExtraText(const CLI::App& app) {
    bool optionsEnded = false;
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") {
            optionsEnded = true;
            continue;
        }
        const bool option = !optionsEnded && extra.size() > 1 && extra[0] == '-';
        return option ? UnknownOptionText(OptionWritten(extra)) : ExtraArgumentText(extra);
    }
    return UnreadableCommandLineText();
}

// The parser's refusal in the program's own words.
std::string RefusalText(const CLI::App& app, const CLI::ParseError& error) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        return ExtraText(app);
    }
    const CLI::Option* option = NamedOption(app, error);
    if (!option) {
        return UnreadableCommandLineText();
    }
    const std::string name = option->get_name();
    if (dynamic_cast<const CLI::ValidationError*>(&error)) {
        return RefusedValueText(name, RefusedValue(*option, error));
    }
    // A value missing after the option's last use, or more than one use.
    return option->results().size() > 1 ? RepeatedOptionText(name) : MissingValueText(name);
}

// A refusal of the command line, followed by where to read how it is written.
ParsedCommandLine Refused(const std::string& text) {
    ParsedCommandLine parsed;
    parsed.exitCode = kExitRefused;
    parsed.error = text + "\n" + HelpHintText() + "\n";
    return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CliOptions options;
    CLI::App app(kDescription, "padmill-cli");
    // Options are "-x" and "--name" everywhere: on Windows, "/work/out.txt" is a path, not an option.
    app.allow_windows_style_options(false);
    app.set_version_flag("-V,--version", "padmill-cli " PADMILL_VERSION);
    app.footer(kFooter);
    app.formatter(std::make_shared<UsageFormatter>());
    app.get_formatter()->column_width(22);
    AddRunOptions(app, options);
    AddNoiseOptions(app, options.noise);
    AddSettingsOptions(app, options);
    app.add_flag("-q,--quiet", options.quiet, "no progress bar and no message when the files are created");
    app.add_flag("-v,--verbose", options.verbose,
                 "on standard error: the seed of random content and noise, and each file with its size as it "
                 "is finished");
    AddChoice(app, "--checksum", options.checksum, kChecksums, "ALGO",
              "print each file's checksum as sha256sum does (\"<hex>  <path>\") on standard output after the "
              "run, computed while writing (with --verify, of the bytes read): sha256, md5 or sha1");
    app.add_flag(
        "--verify", options.verify,
        "read the files the same options made (PATH - reads standard input) and compare them with "
        "the content made again, one line a file: \"NAME: OK\" or where they differ (the first byte "
        "is byte 1, as cmp counts); random content and noise need the --seed of the run that made them");
    app.add_flag("--json", options.json,
                 "when the run (or --verify) ends, also when it fails or is cancelled, write one JSON report "
                 "on standard output: the options as taken, each file, the outcome, the time and speed; the "
                 "messages then go to standard error, the checksums into the report; refused with PATH -");
    app.add_flag("--force", options.force,
                 "write even when the file system has too little free space or too small a file-size limit");
    AddWriteOptions(app, options.write);

    if (const std::string flag = FlagGivenValue(app, argc, argv); !flag.empty()) {
        return Refused(FlagValueText(flag));
    }
    ParsedCommandLine parsed;
    try {
        std::vector<std::string> arguments = WithEmptyValuesSplit(argc, argv);
        std::reverse(arguments.begin(), arguments.end());  // the parser takes them last first
        app.parse(arguments);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
            return Refused(RefusalText(app, error));
        }
        std::ostringstream out;
        std::ostringstream err;
        app.exit(error, out, err);
        parsed.exitCode = kExitCreated;
        parsed.output = out.str();
        parsed.error = err.str();
        return parsed;
    }
    const std::string sizeRefusal = TakeSizeUnit(options, app.count("--unit") > 0, app.count("--kilo") > 0);
    if (!sizeRefusal.empty()) {
        parsed.exitCode = kExitRefused;
        parsed.error = sizeRefusal + "\n";
        return parsed;
    }
    if (const std::string option = NoiseOptionWithoutNoise(app, options.input.mode); !option.empty()) {
        return Refused(NoiseOnlyText(option));
    }
    parsed.options = options;
    return parsed;
}

std::string_view OptionWord(ContentMode mode) {
    return FactsOf(mode).word;
}

std::string_view OptionWord(NewlineStyle style) {
    return WordOf(kNewlines, style);
}

std::string_view OptionWord(IoMode io) {
    return WordOf(kIoModes, io);
}

std::string_view OptionWord(ChecksumKind kind) {
    return WordOf(kChecksums, kind);
}

}  // namespace padmill
