/*
 * Turns the options and the result of a run or a check into one JSON document and prints it.
 * RunReportJson and VerifyReportJson each fill a local JsonWriter in a single pass, handing it to
 * the helpers in turn, so the order of the calls is the order of the keys. Both sum the bytes
 * while they write the files array, which is why WriteTime comes after it. PrintReport takes the
 * finished text and turns the result of the write into an exit status.
 */
#include "JsonReport.h"

#include <cstdio>

#include "ConsoleHost.h"
#include "ConsolePlatform.h"
#include "ExitCode.h"
#include "JsonWriter.h"
#include "Translate.h"

namespace padmill {

namespace {

const char* UnitWord(SizeUnit unit) {
    switch (unit) {
        case SizeUnit::kByte:
            return "byte";
        case SizeUnit::kKByte:
            return "kbyte";
        case SizeUnit::kMByte:
            return "mbyte";
        case SizeUnit::kGByte:
            break;
    }
    // The last unit is returned here, after the switch, so that every path returns a word. With no
    // default case a compiler can warn of a new unit; until it gets a case of its own it would be
    // reported as "gbyte".
    return "gbyte";
}

const char* VerdictWord(FileVerdict verdict) {
    switch (verdict) {
        case FileVerdict::kDiffers:
            return "differs";
        case FileVerdict::kWrongSize:
            return "wrong-size";
        case FileVerdict::kUnreadable:
            return "unreadable";
        case FileVerdict::kMatches:
            break;
    }
    return "ok";
}

// Two upper-case digits with a leading zero: 10 gives "0A". A uint8_t never needs more than two,
// so they fit the buffer with the terminating null.
std::string HexByte(uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

std::string EnabledCharacters(const VelloxCommonInfo& info) {
    std::string characters;
    for (const CharTableEntry& entry : info.GetCharTable()) {
        if (entry.enabled != 0) {
            characters += static_cast<char>(entry.code);
        }
    }
    return characters;
}

// The shares of noise, in the options of a noise run alone: the other modes' reports stay as they were.
void WriteNoiseShares(JsonWriter& json, const NoiseShares& shares) {
    // The braces accept only conversions that keep every value: a share changed to a signed type
    // would be diagnosed here instead of turning a negative number into a huge one.
    json.Key("compressible");
    json.Number(uint64_t{shares.compressiblePercent});
    json.Key("duplicate");
    json.Number(uint64_t{shares.duplicatePercent});
    json.Key("block");
    json.Number(uint64_t{shares.blockBytes});
}

// Appends one "options" member to the object the caller has open. Both reports use it, so a key
// added here shows up in created and verified runs alike.
void WriteRunOptions(JsonWriter& json, const CliOptions& options, const VelloxCommonInfo& info,
                     const OutputRequest& request, uint32_t seed) {
    const bool random = DrawsAtRandom(request.mode, options.settings.randomWrite);
    json.Key("options");
    json.BeginObject();
    json.Key("mode");
    json.String(OptionWord(request.mode));
    json.Key("random");
    json.Bool(random);
    json.Key("size");
    json.Number(request.fileBytes);
    json.Key("unit");
    json.String(UnitWord(request.sizeUnit));
    json.Key("kilo");
    json.Number(uint64_t{BytesIn(info.GetKiloSize())});
    json.Key("count");
    json.Number(static_cast<uint64_t>(request.fileCount));
    json.Key("newline");
    json.String(OptionWord(info.GetNewlineType()));
    json.Key("characters");
    json.String(EnabledCharacters(info));
    json.Key("byte");
    json.String(HexByte(info.GetByteFormatCode()));
    if (request.mode == ContentMode::kNoise) {
        WriteNoiseShares(json, info.GetNoiseShares());
    }
    json.Key("seed");
    // The key is written either way, with null when the content is not drawn at random, so a
    // reader need not test for its presence.
    if (random) {
        json.Number(uint64_t{seed});
    } else {
        json.Null();
    }
    json.Key("io");
    json.String(OptionWord(options.write.io));
    json.Key("sync");
    json.Bool(options.write.sync);
    json.Key("sparse");
    json.Bool(options.write.sparse);
    json.Key("checksum");
    if (options.checksum == ChecksumKind::kNone) {
        json.Null();
    } else {
        json.String(OptionWord(options.checksum));
    }
    json.EndObject();
}

// The system's reason in its own words and as its number: no translation of ours.
void WriteError(JsonWriter& json, std::error_code error) {
    json.Key("reason");
    json.String(error.message());
    json.Key("error_code");
    json.Number(static_cast<uint64_t>(error.value()));
}

// Appends the time and the rate to the open object. For 1500000 microseconds and 3000000 bytes it
// writes 1.500000 seconds and 2000000 bytes per second.
void WriteTime(JsonWriter& json, std::chrono::microseconds time, uint64_t bytes) {
    const uint64_t micro = static_cast<uint64_t>(time.count());
    json.Key("seconds");
    json.Millionths(micro);
    json.Key("bytes_per_second");
    // A time of zero has no rate, and dividing by it must be avoided: null stands in.
    if (micro == 0) {
        json.Null();
    } else {
        // The product is taken in long double because in uint64_t it would wrap beyond about 18.4
        // TB. The cast back drops the fraction of a byte.
        json.Number(static_cast<uint64_t>(static_cast<long double>(bytes) * 1000000 / micro));
    }
}

void WriteReportedFile(JsonWriter& json, const ReportedFile& file) {
    json.BeginObject();
    json.Key("path");
    json.String(file.path);
    json.Key("bytes");
    json.Number(file.bytes);
    json.Key("finished");
    json.Bool(file.finished);
    // Unlike the checksum in the options, this key is left out rather than null when there is
    // nothing to tell.
    if (!file.checksum.empty()) {
        json.Key("checksum");
        json.String(file.checksum);
    }
    json.EndObject();
}

// The verdict decides which keys follow the common ones, so a reader looks at "verdict" first. An
// empty checksum means none is written.
void WriteCheck(JsonWriter& json, const FileCheck& check, const OutputTarget& target,
                const std::string& checksum) {
    json.BeginObject();
    json.Key("path");
    json.String(target.NameOf(check.path));
    json.Key("verdict");
    json.String(VerdictWord(check.verdict));
    json.Key("expected_bytes");
    json.Number(check.expectedBytes);
    switch (check.verdict) {
        case FileVerdict::kDiffers:
            json.Key("first_difference");
            json.BeginObject();
            json.Key("byte");  // numbered as cmp numbers bytes: the first is byte 1
            // The offset counts from 0: a difference in the very first byte has offset 0 and is
            // reported as 1.
            json.Number(check.offset + 1);
            json.Key("expected");
            json.String(HexByte(check.expected));
            json.Key("found");
            json.String(HexByte(check.found));
            json.EndObject();
            break;
        case FileVerdict::kWrongSize:
            json.Key("bytes");
            json.Number(check.bytes);
            break;
        case FileVerdict::kUnreadable:
            WriteError(json, check.error);
            break;
        case FileVerdict::kMatches:
            break;
    }
    if (!checksum.empty()) {
        json.Key("checksum");
        json.String(checksum);
    }
    json.EndObject();
}

}  // namespace

std::string RunReportJson(const CliOptions& options, const VelloxCommonInfo& info,
                          const OutputRequest& request, uint32_t seed, const OutputTarget& target,
                          const RunReport& report) {
    JsonWriter json;
    json.BeginObject();
    json.Key("action");
    json.String("create");
    WriteRunOptions(json, options, info, request, seed);
    json.Key("outcome");
    json.String(report.outcome);
    json.Key("failure");
    if (report.failure) {
        json.BeginObject();
        json.Key("path");
        // The failure holds the path of the run, which NameOf turns into the name to show; the
        // paths in report.files are already in that form.
        json.String(target.NameOf(report.failure->path));
        WriteError(json, report.failure->error);
        json.EndObject();
    } else {
        json.Null();
    }
    uint64_t bytes = 0;
    json.Key("files");
    json.BeginArray();
    for (const ReportedFile& file : report.files) {
        WriteReportedFile(json, file);
        // Unfinished files count too, so the rate covers the bytes of every file listed.
        bytes += file.bytes;
    }
    json.EndArray();
    WriteTime(json, report.time, bytes);
    json.EndObject();
    return json.Text();
}

std::string VerifyReportJson(const CliOptions& options, const VelloxCommonInfo& info,
                             const OutputRequest& request, uint32_t seed, const OutputTarget& target,
                             const VerifyReport& report) {
    JsonWriter json;
    json.BeginObject();
    json.Key("action");
    json.String("verify");
    WriteRunOptions(json, options, info, request, seed);
    json.Key("outcome");
    json.String(report.outcome);
    uint64_t bytes = 0;
    // The next unused entry of report.checksums. That list has no entry for an unreadable file, so
    // it cannot be indexed by the position of the check.
    size_t checksum = 0;
    json.Key("files");
    json.BeginArray();
    for (const FileCheck& check : report.checks) {
        const bool read = check.verdict != FileVerdict::kUnreadable;
        const bool hasChecksum = read && checksum < report.checksums.size();
        // The index moves on only when a checksum is used. With three checks, the second
        // unreadable, and checksums A and B, the first file gets A, the second none and the third
        // B. Without checksums the list is empty and every file gets the empty string.
        WriteCheck(json, check, target, hasChecksum ? report.checksums[checksum++] : std::string());
        // A file that was read counts with its expected size, even when its verdict is a wrong
        // size; an unreadable one adds nothing.
        bytes += read ? check.expectedBytes : 0;
    }
    json.EndArray();
    WriteTime(json, report.time, bytes);
    json.EndObject();
    return json.Text();
}

int PrintReport(const std::string& json, std::ostream& out, std::ostream& err) {
    // StreamError relies on errno, so an older value has to be cleared before the write or it
    // could be taken for the reason.
    ClearStreamError();
    // The flush makes a failed write show in the stream's state now, while it can still change the
    // exit status.
    out << json << std::flush;
    if (out) {
        return kExitCreated;
    }
    // Fetched before anything goes to err, since that write could change errno.
    const std::error_code error = StreamError();
    if (ReaderGone(error)) {
        return kExitReaderGone;
    }
    err << FailureReasonText(kStandardOutputPath, error) << std::endl;
    return kExitReportFailed;
}

std::string JsonWithStandardOutputText() {
    return Translate("padmill-cli",
                     "--jsonは出力ファイルが「-"
                     "」（標準出力）のときには指定できません。標準出力にはファイルの中身を書くためです。");
}

}  // namespace padmill
