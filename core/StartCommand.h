#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "OutputRequest.h"
#include "Velloxinfo.h"
#include "outputFilesThread.h"

namespace padmill {

inline constexpr const char* kMessageNoFileName = "出力ファイル名を入力して下さい。";
inline constexpr const char* kMessagePathTooLong = "出力パス、ファイル名が長すぎます。";
inline constexpr const char* kMessageFilesUnavailable =
    "ファイル名が既に存在するか、ディレクトリの指定が不正です。";
inline constexpr const char* kMessageStreamTakesOneFile =
    "標準出力に書き出せるファイルは1つだけです。出力ファイル数は1にして下さい。";
inline constexpr int kMaxPathBytes = 512;

// What the user typed, as plain values read from the window (or the command line).
struct StartInput {
    std::string pathText;
    std::string fileCountText;
    std::string sizeText;
    SizeUnit sizeUnit = SizeUnit::Byte;
    ContentMode mode = ContentMode::Text;

    bool operator==(const StartInput&) const = default;
};

// The Start command's verdict. trimmedPath is always written back to the path field, whatever
// the verdict. A refusal has a message, except a file count outside 1 to 10, which is refused
// silently. An accepted request has left the path and the names of its files in the record.
struct StartDecision {
    std::string trimmedPath;
    std::optional<OutputRequest> request;
    std::string refusal;
};

// Runs the Start command's checks in their order. On a refusal the record holds no output names.
StartDecision CheckStartInput(VelloxCommonInfo& info, const StartInput& input);

// The Start command's checks for a run written to a stream (the command line's standard output)
// in place of files: the file count (1 to 10 is refused silently otherwise; above 1 with
// kMessageStreamTakesOneFile) and the size. No path is checked; the record names the one file
// streamName, in no directory.
StartDecision CheckStreamStartInput(VelloxCommonInfo& info, const StartInput& input,
                                    const std::string& streamName);

// Stores the path and count in the record (SetOutputPath) and tells whether the run may go ahead:
// the directory exists and no entry other than a directory stands at any output path. The names
// stay in the record either way.
bool PrepareOutputFiles(VelloxCommonInfo& info, const std::string& path, int32_t fileCount);

// Accepts a checked request: rebuilds the character pool, locks the host's inputs and starts the
// worker. Call on the host's thread, and only while no run of the record is in progress: the worker
// has the record to itself until its run ends (asserted).
WorkerHandle StartOutputRun(VelloxCommonInfo& info, OutputHost& host, const OutputRequest& request,
                            FileCreator& files = DiskFiles());

// Removes every byte of code 32 or less from both ends.
std::string TrimPath(const std::string& text);
// A whole decimal number, optionally signed; any other text counts as 0.
int32_t ReadFileCount(const std::string& text);
// The largest size the unit admits (Byte 1073741824, KByte 52428800, MByte 51200, GByte 50).
uint32_t LargestSize(SizeUnit sizeUnit);
// "ファイルのサイズは1からNまでで入力して下さい。" with the unit's largest size as N.
std::string SizeRefusalMessage(SizeUnit sizeUnit);

}  // namespace padmill
