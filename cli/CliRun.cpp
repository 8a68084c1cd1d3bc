#include "CliRun.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "ChecksumLine.h"
#include "ConsoleHost.h"
#include "ConsolePlatform.h"
#include "Digest.h"
#include "ExitCode.h"
#include "JsonReport.h"
#include "Messages.h"
#include "ObservedFiles.h"
#include "OutputTarget.h"
#include "SizeWithUnit.h"
#include "StandardOutputFiles.h"
#include "StopSignals.h"
#include "SystemSeed.h"
#include "Translate.h"
#include "UsageErrors.h"
#include "VerifyRun.h"
#include "platform/PathSyntax.h"
#include "run/RunContent.h"
#include "run/StartCommand.h"
#include "run/StorageCheck.h"
#include "settings/FunctionSettings.h"

namespace padmill {

namespace {

std::string FinishedFileText(const std::string& name, uint64_t bytes) {
    return WithArguments(Translate("padmill-cli", "作成しました: %1 (%2バイト)", nullptr, bytes),
                         {name, std::to_string(bytes)});
}

// One sha256sum line a file on stream; the error that kept them from it, if any.
std::error_code WriteChecksumLines(const std::vector<FinishedFile>& files, const OutputTarget& target,
                                   std::ostream& stream) {
    ClearStreamError();
    for (const FinishedFile& file : files) {
        stream << ChecksumLine(file.checksum, target.NameOf(file.path)) << '\n';
    }
    stream.flush();
    return stream ? std::error_code() : StreamError();
}

// After a run that made every file: the checksum lines on out, then the message that the files are
// created (with PATH - the content holds out: the message has gone to err already, and the lines
// follow it there). A reader that went away ends the run quietly; lines that cannot be written
// otherwise are a report that failed, as for --verify, said on err unless err is where they failed.
int ReportChecksums(const std::vector<FinishedFile>& files, const OutputTarget& target, bool quiet,
                    std::ostream& out, std::ostream& err) {
    const bool linesOnOut = !target.IsStandardOutput();
    const std::error_code error = WriteChecksumLines(files, target, linesOnOut ? out : err);
    if (error && !ReaderGone(error)) {
        if (linesOnOut) {
            err << ChecksumsUnwrittenText(error) << std::endl;
        }
        return kExitReportFailed;
    }
    if (linesOnOut && !quiet) {
        err << ClosingMessageText(RunOutcome::kCreated) << std::endl;
    }
    return error ? kExitReaderGone : kExitCreated;
}

// What a run was asked as it was taken.
struct RunContext {
    VelloxCommonInfo& info;
    const OutputRequest& request;
    const CliOptions& options;
    const OutputTarget& target;
    uint32_t seed;
};

// The files of the run for the report: those it left when it failed or was cancelled, otherwise
// every file it finished.
std::vector<ReportedFile> ReportedFiles(const ReportingHost& reporting, const ObservedFiles& files,
                                        const OutputTarget& target) {
    const std::vector<FinishedFile> finished = files.Finished();
    std::vector<ReportedFile> reported;
    if (reporting.End().outcome == RunOutcome::kCreated) {
        for (const FinishedFile& file : finished) {
            reported.push_back({target.NameOf(file.path), file.bytes, true, file.checksum});
        }
        return reported;
    }
    for (const KeptFile& kept : reporting.End().keptFiles) {
        std::string checksum;
        for (const FinishedFile& file : finished) {
            if (kept.whole && file.path == kept.path) {
                checksum = file.checksum;
            }
        }
        reported.push_back({target.NameOf(kept.path), kept.bytes, kept.whole, checksum});
    }
    return reported;
}

// --json: the report on out once the run has ended; one that cannot be written fails as a
// verdict of --verify does.
int PrintRunReport(int exitCode, const RunContext& run, const ReportingHost& reporting,
                   const ObservedFiles& files, std::chrono::steady_clock::time_point started,
                   std::ostream& out, std::ostream& err) {
    if (exitCode == kExitReaderGone) {
        return exitCode;
    }
    RunReport report;
    report.outcome = exitCode == kExitCreated     ? "created"
                     : exitCode == kExitCancelled ? "cancelled"
                                                  : "failed";
    report.files = ReportedFiles(reporting, files, run.target);
    report.failure = reporting.End().failure;
    report.time =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const int reportExit = PrintReport(
        RunReportJson(run.options, run.info, run.request, run.seed, run.target, report), out, err);
    return reportExit == kExitCreated ? exitCode : reportExit;
}

int HostRun(const RunContext& run, std::ostream& out, std::ostream& err, bool progressBar) {
    VelloxCommonInfo& info = run.info;
    const OutputRequest& request = run.request;
    const CliOptions& options = run.options;
    const OutputTarget& target = run.target;
    const auto started = std::chrono::steady_clock::now();
    std::unique_ptr<ProgressLine> progress;
    if (progressBar) {
        progress = std::make_unique<ProgressLine>(err, request.runBytes, request.fileCount);
    }
    // The message that files are created waits for checksum lines on out, which may yet fail; with
    // --json the checksums are in the report, and out holds the report alone.
    const bool checksumsOnOut =
        options.checksum != ChecksumKind::kNone && !target.IsStandardOutput() && !options.json;
    ConsoleStyle style;
    style.quiet = options.quiet || checksumsOnOut;
    style.finishedOnErr = target.IsStandardOutput() || options.json;
    style.nameOf = [&target](const std::string& path) { return target.NameOf(path); };
    ConsoleHost host(out, err, std::move(style), std::move(progress));
    if (host.WakePipeError()) {
        return ReportWakePipeFailure(host.WakePipeError(), err);
    }
    ReportingHost reporting(host);
    StandardOutputFiles standardOutput(STDOUT_FILENO);
    ObservedFiles files(target.IsStandardOutput() ? static_cast<FileCreator&>(standardOutput) : DiskFiles(),
                        request.fileBytes, options.checksum, [&](const FinishedFile& file) {
                            if (options.verbose) {
                                host.ShowNote(FinishedFileText(target.NameOf(file.path), file.bytes));
                            }
                        });
    // Declared before the signals: a run left by an exception still outlives the handlers, which
    // have all returned once the signals are put back.
    std::unique_ptr<outputFiles> runHere;
    const StopSignals signals(host.WakeFd());
    WorkerHandle worker;
    // A run the ring holds whole is made by its worker before it is written, so with no progress
    // line to keep current the worker may as well run on this thread: starting and waking a thread
    // of its own would cost a start of the program more than the whole run.
    if (!progressBar && RingHoldsWholeRun(request.plan, static_cast<uint32_t>(request.fileCount))) {
        runHere = AcceptOutputRun(info, reporting, request, files);
        StopSignals::CancelDirectly(runHere.get());
        runHere->Execute();
        StopSignals::CancelDirectly(nullptr);
    } else {
        worker = StartOutputRun(info, reporting, request, files);
    }
    const int exitCode = host.Serve(worker, StopSignals::TakeRequest);
    if (options.json) {
        return PrintRunReport(exitCode, run, reporting, files, started, out, err);
    }
    if (exitCode != kExitCreated || options.checksum == ChecksumKind::kNone) {
        return exitCode;
    }
    return ReportChecksums(files.Finished(), target, options.quiet, out, err);
}

// The check's refusal in padmill-cli's words. The window's own size message names the range; a size
// that is no number at all is told so, whatever else the check refused.
void ReportRefusal(const StartDecision& decision, const CliOptions& options, std::ostream& err) {
    const StartRefusal& refusal = *decision.refusal;
    if (!decision.sizeReadable) {
        err << UnreadableSizeText(options.input.sizeText) << std::endl;
    } else if (options.verify) {
        err << (refusal.reason == StartRefusalReason::kStreamTakesOneFile ? OneFileFromInputText()
                                                                          : StartRefusalText(refusal))
            << std::endl;
    } else {
        err << StartRefusalText(refusal) << std::endl;
        if (options.input.pathText.empty()) {
            err << HelpHintText() << std::endl;
        }
    }
}

// Runs started within the same second, as a script starts them, differ. The clock, as the desktop
// program seeds, is left for a system whose random source cannot be read.
uint32_t DefaultSeed() {
    std::error_code unreadable;
    const uint32_t seed = SystemSeed(unreadable);
    return unreadable ? static_cast<uint32_t>(std::time(nullptr)) : seed;
}

// The refused settings named by their options.
std::string FunctionSettingsRefusalText(SettingsRefusal refusal, const FunctionSettings& settings) {
    return refusal == SettingsRefusal::kNoCharacter ? NoCharacterText()
                                                    : RefusedValueText("--byte", settings.byteFormatText);
}

}  // namespace

std::string ForceHintText() {
    return Translate("padmill-cli", "--forceを指定すると、このまま作成を始めます。");
}

std::string SparseNeedsZerosText() {
    return Translate(
        "padmill-cli",
        "--sparseはバイトフォーマットのコード00（--mode byte --byte 00）のときだけ指定できます。");
}

std::string SeedText(uint32_t seed) {
    return WithArguments(Translate("padmill-cli", "乱数のシード: %1"), {std::to_string(seed)});
}

std::string ChecksumsUnwrittenText(std::error_code error) {
    return WithArguments(
        Translate("padmill-cli",
                  "ファイルは作成しましたが、チェックサムを標準出力に書き出せませんでした: %1"),
        {SystemReasonText(error)});
}

int RunCommandLine(const CliOptions& options, std::ostream& out, std::ostream& err, bool progressBar) {
    VelloxCommonInfo info;
    // Knowing the seed lets --verbose tell it.
    const uint32_t seed = options.seed ? *options.seed : DefaultSeed();
    {
        const RoleHeld role(info.RunRole());
        info.SeedRandom(seed);
    }
    info.SetNoiseShares(options.noise);
    if (const std::optional<SettingsRefusal> refusal = StoreFunctionSettings(info, options.settings)) {
        err << FunctionSettingsRefusalText(*refusal, options.settings) << std::endl
            << HelpHintText() << std::endl;
        return kExitRefused;
    }
    if (options.write.sparse &&
        !(options.input.mode == ContentMode::kByteFormat && info.GetByteFormatCode() == 0)) {
        err << SparseNeedsZerosText() << std::endl << HelpHintText() << std::endl;
        return kExitRefused;
    }
    // A checksum the program cannot compute refuses the run before any file is touched.
    if (options.checksum != ChecksumKind::kNone) {
        if (const std::string reason = ChecksumsUnavailableReason(); !reason.empty()) {
            err << "padmill-cli: " << reason << std::endl;
            return kExitRefused;
        }
    }
    const OutputTarget target(options.input.pathText, Utf8Text(std::filesystem::current_path()));
    if (options.json && target.IsStandardOutput()) {
        err << JsonWithStandardOutputText() << std::endl;
        return kExitRefused;
    }
    StartInput input = options.input;
    input.pathText = target.Path();
    // Checked once, for a run and for --verify alike; standard output takes the one file either way.
    const StartDecision decision = target.IsStandardOutput()
                                       ? CheckStreamStartInput(info, input, kStandardOutputPath)
                                   : options.verify ? CheckExistingFilesInput(info, input)
                                                    : CheckStartInput(info, input);
    // A size that does not read is never accepted.
    if (!decision.request) {
        ReportRefusal(decision, options, err);
        return kExitRefused;
    }
    OutputRequest request = *decision.request;
    request.write = options.write;
    if (options.verify) {
        return VerifyFiles(info, options, target, request, out, err, progressBar);
    }
    if (!target.IsStandardOutput() && !options.force) {
        if (const std::optional<StorageShortfall> shortfall = CheckStorageFor(info, request)) {
            err << StorageShortfallText(*shortfall) << '\n' << ForceHintText() << std::endl;
            RefuseNamedRun(info);
            return kExitRefused;
        }
    }
    // --random's seed is told in every mode, as it always was; noise, always drawn, tells its own.
    if (options.verbose &&
        (options.settings.randomWrite || FactsOf(options.input.mode).draw == RandomDraw::kAlways)) {
        err << SeedText(seed) << std::endl;
    }
    return HostRun({info, request, options, target, seed}, out, err, progressBar);
}

}  // namespace padmill
