#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "OutputTarget.h"
#include "run/ContentCheck.h"
#include "run/OutputHost.h"
#include "run/OutputRequest.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// --json: one JSON document on standard output when a run or a check ends; the keys are those
// of padmill-cli(1) and their values the same in every language.

// One file of a run as the report tells it.
struct ReportedFile {
    std::string path;  // as the user wrote it
    uint64_t bytes = 0;
    bool finished = false;
    std::string checksum;  // empty without --checksum, or for a file not finished
};

// What a run ended with: the outcome's word ("created", "failed", "cancelled"), the files it left
// and the failure, if any.
struct RunReport {
    std::string outcome;
    std::vector<ReportedFile> files;
    std::optional<WriteFailure> failure;
    std::chrono::microseconds time{0};
};

// Passes the worker's requests on to the console's host and keeps how the run ended for the
// report. The worker's thread records; read it once the worker has ended.
class ReportingHost : public OutputHost {
public:
    explicit ReportingHost(OutputHost& console) : console(console) {}

    void ShowProgress(int32_t total, int32_t done) override { console.ShowProgress(total, done); }
    void ShowClosingMessage(const RunEnd& shown) override {
        end = shown;
        console.ShowClosingMessage(shown);
    }
    void SetInputEnabled(bool enabled) override { console.SetInputEnabled(enabled); }

    const RunEnd& End() const { return end; }

private:
    OutputHost& console;
    RunEnd end;
};

// The options as taken: info holds the stored settings, request the size and count as checked.
std::string RunReportJson(const CliOptions& options, const VelloxCommonInfo& info,
                          const OutputRequest& request, uint32_t seed, const OutputTarget& target,
                          const RunReport& report);

// What a check ended with: "match", "mismatch" or "cancelled", each file's verdict, the
// checksums of what was read in file order (one for each readable file, when asked for).
struct VerifyReport {
    std::string outcome;
    std::vector<FileCheck> checks;
    std::vector<std::string> checksums;
    std::chrono::microseconds time{0};
};

std::string VerifyReportJson(const CliOptions& options, const VelloxCommonInfo& info,
                             const OutputRequest& request, uint32_t seed, const OutputTarget& target,
                             const VerifyReport& report);

// Writes a report on out; kExitCreated once written, otherwise the reason on err and
// kExitReportFailed (kExitReaderGone, quietly, when the reader went away).
int PrintReport(const std::string& json, std::ostream& out, std::ostream& err);

// --json is refused with PATH -: standard output holds the content.
std::string JsonWithStandardOutputText();

}  // namespace padmill
