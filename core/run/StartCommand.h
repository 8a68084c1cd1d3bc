#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "run/OutputRequest.h"
#include "run/outputFilesThread.h"
#include "settings/Velloxinfo.h"

namespace padmill {

inline constexpr int kMaxPathBytes = 512;

// What the user typed, as plain values read from the window (or the command line).
struct StartInput {
    std::string pathText;
    std::string fileCountText;
    std::string sizeText;
    SizeUnit sizeUnit = SizeUnit::kByte;
    ContentMode mode = ContentMode::kText;

    bool operator==(const StartInput&) const = default;
};

// Why the Start command refused the input; the front ends put it into words.
enum class StartRefusalReason {
    kNoFileName,          // no path, or a path whose file-name part is empty
    kPathTooLong,         // more than kMaxPathBytes bytes
    kBadFileCount,        // outside 1 to 10: the window, which cannot be given one, says nothing
    kBadSize,             // not a whole size from 1 to the unit's largest
    kFilesUnavailable,    // the directory is missing or an output file exists
    kStreamTakesOneFile,  // more than one file asked of a stream
    kNameNotCreatable,    // a file name the platform would take for something else (IsCreatableFileName)
};

struct StartRefusal {
    StartRefusalReason reason = StartRefusalReason::kNoFileName;
    uint32_t largestSize = 0;  // kBadSize: the largest size of the chosen unit

    bool operator==(const StartRefusal&) const = default;
};

// The Start command's verdict: a request or a refusal. trimmedPath is always written back to the
// path field, whatever the verdict. An accepted request has left the path and the names of its
// files in the record, and carries its block plan and byte counts.
struct StartDecision {
    std::string trimmedPath;
    // Whether the size text reads as a number, told before any check and whatever the verdict: a
    // text with a '.' does not read. padmill-cli words an unreadable size itself.
    bool sizeReadable = false;
    std::optional<OutputRequest> request;
    std::optional<StartRefusal> refusal;
};

// Runs the Start command's checks in their order. On a refusal the record holds no output names.
StartDecision CheckStartInput(VelloxCommonInfo& info, const StartInput& input);

// The Start command's checks for the files a run made, to be read again: those of the path, count
// and size, but none that concern creating them (the directory and the files may be missing, or
// there). An accepted request has left the names of its files in the record.
StartDecision CheckExistingFilesInput(VelloxCommonInfo& info, const StartInput& input);

// The Start command's checks for a run written to a stream (the command line's standard output)
// in place of files: the file count (above 1 is refused with kStreamTakesOneFile) and the size. No path is
// checked; the record names the one file streamName, in no directory.
StartDecision CheckStreamStartInput(VelloxCommonInfo& info, const StartInput& input,
                                    const std::string& streamName);

// Refuses a run whose files the record already names: the Start command's own refusals after
// SetOutputPath, and a front end's after an accepted request (a file system too small, left
// unforced). Clears the names and words nothing: the caller tells the user why.
void RefuseNamedRun(VelloxCommonInfo& info);

// Stores the path and count in the record (SetOutputPath) and tells whether the run may go ahead:
// the directory exists and no entry other than a directory stands at any output path. The names
// stay in the record either way.
bool PrepareOutputFiles(VelloxCommonInfo& info, const std::string& path, int32_t fileCount);

// True when every file name in the record can be created as typed (IsCreatableFileName).
bool HasCreatableFileNames(const VelloxCommonInfo& info);

// Accepts a checked request: rebuilds the character pool, locks the host's inputs and starts the
// worker. Call on the host's thread, and only while the host has no run in progress (asserted):
// the record is the run's until the host has carried out its unlock.
WorkerHandle StartOutputRun(VelloxCommonInfo& info, OutputHost& host, const OutputRequest& request,
                            FileCreator& files = DiskFiles());
// The same, but the worker is handed back suspended, for a caller that runs it on its own thread
// (outputFiles::Execute); the host gets the run's requests all the same.
std::unique_ptr<outputFiles> AcceptOutputRun(VelloxCommonInfo& info, OutputHost& host,
                                             const OutputRequest& request, FileCreator& files = DiskFiles());

// A whole decimal number, optionally signed; any other text counts as 0.
int32_t ReadFileCount(const std::string& text);
// True when the path's file-name part, after its last separator, is empty.
bool HasEmptyFileName(const std::string& path);

}  // namespace padmill
