#include "VerifyRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

#include "ChecksumLine.h"
#include "ConsoleHost.h"
#include "ConsolePlatform.h"
#include "Digest.h"
#include "ExitCode.h"
#include "JsonReport.h"
#include "Messages.h"
#include "ProgressLine.h"
#include "StandardInputFiles.h"
#include "StopSignals.h"
#include "Translate.h"

namespace padmill {

namespace {

std::string HexByte(uint8_t value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The pipe a stop signal writes to, so that a read waiting on standard input wakes.
class WakePipe {
public:
    WakePipe() { (void)OpenWakePipe(ends, error); }
    ~WakePipe() {
        if (!error) {
            (void)::close(ends[0]);
            (void)::close(ends[1]);
        }
    }
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    int ReadEnd() const { return ends[0]; }
    int WriteEnd() const { return ends[1]; }
    // Why the pipe could not be made; then no end may be used.
    std::error_code Error() const { return error; }

private:
    int ends[2] = {-1, -1};
    std::error_code error;
};

// Shows a check on the console: a line a file, the progress line, the checksums of what was read.
class ConsoleCheck : public CheckObserver {
public:
    ConsoleCheck(std::ostream& out, const CliOptions& options, const OutputTarget& target,
                 std::unique_ptr<ProgressLine> progress)
        : out(out), options(options), target(target), progress(std::move(progress)) {
        // The digest has to exist before the first BytesRead; FileChecked replaces it after each
        // file.
        StartDigest();
    }

    void BytesRead(const uint8_t* data, size_t size) override {
        if (digest) {
            digest->Add(data, size);
        }
    }

    void FileChecked(const FileCheck& check) override {
        const std::string name = target.NameOf(check.path);
        allMatch = allMatch && check.verdict == FileVerdict::kMatches;
        if (progress) {
            progress->Finish();
        }
        if (!options.quiet || check.verdict != FileVerdict::kMatches) {
            Report(FileCheckText(check, name) + '\n');
        }
        if (digest && check.verdict != FileVerdict::kUnreadable) {
            digests.push_back(digest->Hex());
            checksums.push_back(ChecksumLine(digests.back(), name));
        }
        checks.push_back(check);
        StartDigest();
    }

    void ShowProgress(uint64_t total, uint64_t done) override {
        if (progress && total > 0) {
            constexpr int32_t kUnits = 1000000;
            // Scales byte counts, which may not fit 32 bits, to millionths: 3 GiB of 4 GiB is
            // shown as 750000 of 1000000.
            progress->Show(kUnits, static_cast<int32_t>(done * kUnits / total));
        }
    }

    // A report that can no longer be written stops the check too: nothing more it finds can be told.
    bool StopRequested() override {
        // TakeRequest clears the request as it reads it, so stopped has to remember it; otherwise
        // the next call would answer no.
        stopped = stopped || StopSignals::TakeRequest();
        return stopped || reportError;
    }

    bool AllMatch() const { return allMatch; }
    // Every file's verdict, and the checksums of the readable ones, in file order.
    const std::vector<FileCheck>& Checks() const { return checks; }
    const std::vector<std::string>& Digests() const { return digests; }
    // Why the report could not be written, if it could not.
    std::error_code ReportError() const { return reportError; }
    void PrintChecksums() {
        std::string lines;
        for (const std::string& line : checksums) {
            lines += line + '\n';
        }
        Report(lines);
    }
    void EndProgress() {
        if (progress) {
            progress->Finish();
        }
    }

private:
    // Writes text on out at once, so that a full disk or a closed output is seen where it happens.
    void Report(const std::string& text) {
        // The first error is kept and later text dropped, so ReportError gives the reason the
        // report broke off.
        if (reportError) {
            return;
        }
        // Cleared first so that an older error is not taken for this write's.
        ClearStreamError();
        out << text << std::flush;
        if (!out) {
            reportError = StreamError();
        }
    }

    void StartDigest() {
        if (options.checksum == ChecksumKind::kNone) {
            return;
        }
        digest = std::make_unique<Digest>(options.checksum);
        if (!digest->Ready()) {
            throw std::bad_alloc();
        }
    }

    std::ostream& out;
    const CliOptions& options;
    const OutputTarget& target;
    const std::unique_ptr<ProgressLine> progress;
    std::unique_ptr<Digest> digest;
    std::vector<std::string> checksums;
    std::vector<std::string> digests;
    std::vector<FileCheck> checks;
    std::error_code reportError;
    bool allMatch = true;
    bool stopped = false;
};

// A verdict that cannot be told is no verdict: the reason on err, unless the reader went away.
int ReportFailed(std::error_code error, std::ostream& err) {
    if (ReaderGone(error)) {
        return kExitReaderGone;
    }
    err << FailureReasonText(kStandardOutputPath, error) << std::endl;
    return kExitReportFailed;
}

}  // namespace

std::string FileCheckText(const FileCheck& check, const std::string& name) {
    switch (check.verdict) {
        case FileVerdict::kMatches:
            return WithArguments(Translate("padmill-cli", "%1: OK"), {name});
        case FileVerdict::kDiffers:
            return WithArguments(
                Translate("padmill-cli", "%1: %2バイト目が違います（期待値 0x%3、実際 0x%4）"),
                // Numbered as cmp numbers bytes: the first is byte 1.
                {name, std::to_string(check.offset + 1), HexByte(check.expected), HexByte(check.found)});
        case FileVerdict::kWrongSize:
            return WithArguments(
                Translate("padmill-cli", "%1: %2バイトあります（期待値 %3バイト）", nullptr, check.bytes),
                {name, std::to_string(check.bytes), std::to_string(check.expectedBytes)});
        case FileVerdict::kUnreadable:
            break;
    }
    return FailureReasonText(name, check.error);
}

std::string VerifyNeedsSeedText() {
    return Translate("padmill-cli", "ランダムな内容を確かめるには、作成したときの--seedを指定して下さい。");
}

std::string OneFileFromInputText() {
    return Translate("padmill-cli",
                     "標準入力から確かめられるファイルは1つだけです。出力ファイル数は1にして下さい。");
}

int VerifyFiles(VelloxCommonInfo& info, const CliOptions& options, const OutputTarget& target,
                const OutputRequest& request, std::ostream& out, std::ostream& err, bool progressBar) {
    if (DrawsAtRandom(options.input.mode, options.settings.randomWrite) && !options.seed) {
        err << VerifyNeedsSeedText() << std::endl;
        return kExitRefused;
    }
    std::unique_ptr<ProgressLine> progress;
    if (progressBar) {
        progress = std::make_unique<ProgressLine>(err, request.runBytes, request.fileCount);
    }
    const auto started = std::chrono::steady_clock::now();
    // With --json standard output holds the report alone: the lines go to err.
    ConsoleCheck console(options.json ? err : out, options, target, std::move(progress));
    const WakePipe wake;
    if (wake.Error()) {
        return ReportWakePipeFailure(wake.Error(), err);
    }
    StandardInputFiles standardInput(STDIN_FILENO, wake.ReadEnd());
    FileOpener& files =
        target.IsStandardOutput() ? static_cast<FileOpener&>(standardInput) : DiskFilesToRead();
    const StopSignals signals(wake.WriteEnd());
    const bool checked =
        CheckRunContent(info, request, files, console, options.checksum != ChecksumKind::kNone);
    if (checked && !options.json) {
        console.PrintChecksums();
    }
    if (const std::error_code error = console.ReportError()) {
        console.EndProgress();
        return ReportFailed(error, err);
    }
    if (!checked) {
        console.EndProgress();
        err << ClosingMessageText(RunOutcome::kCancelled) << std::endl;
    }
    const int exitCode = !checked ? kExitCancelled : console.AllMatch() ? kExitAllMatch : kExitMismatch;
    if (!options.json) {
        return exitCode;
    }
    VerifyReport report{
        !checked             ? "cancelled"
        : console.AllMatch() ? "match"
                             : "mismatch",
        console.Checks(), console.Digests(),
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)};
    const int reportExit = PrintReport(
        VerifyReportJson(options, info, request, options.seed.value_or(0), target, report), out, err);
    return reportExit == kExitCreated ? exitCode : reportExit;
}

}  // namespace padmill
