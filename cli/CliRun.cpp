#include "CliRun.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "ConsoleHost.h"
#include "ConsolePlatform.h"
#include "Digest.h"
#include "ExitCode.h"
#include "Messages.h"
#include "ObservedFiles.h"
#include "OutputTarget.h"
#include "SizeWithUnit.h"
#include "StandardOutputFiles.h"
#include "StopSignals.h"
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

std::string FinishedFileNote(const std::string& name, uint64_t bytes) {
    return WithArguments(Translate("padmill-cli", "作成しました: %1 (%2バイト)"),
                         {name, std::to_string(bytes)});
}

// One sha256sum line a file, on out (on err when out carries the content); a closed or broken
// stream fails the run.
int PrintChecksums(const std::vector<FinishedFile>& files, const OutputTarget& target, std::ostream& out,
                   std::ostream& err) {
    std::ostream& stream = target.IsStandardOutput() ? err : out;
    ClearStreamError();
    for (const FinishedFile& file : files) {
        stream << file.checksum << "  " << target.NameOf(file.path) << '\n';
    }
    stream.flush();
    if (stream) {
        return kExitCreated;
    }
    const std::error_code error = StreamError();
    if (ReaderGone(error)) {
        return kExitReaderGone;
    }
    err << ClosingMessageText(RunOutcome::kFailed) << '\n'
        << FailureReasonLine(kStandardOutputPath, error) << std::endl;
    return kExitWriteFailed;
}

int HostRun(VelloxCommonInfo& info, const OutputRequest& request, const CliOptions& options,
            const OutputTarget& target, std::ostream& out, std::ostream& err, bool progressBar) {
    std::unique_ptr<ProgressLine> progress;
    if (progressBar) {
        progress = std::make_unique<ProgressLine>(err, request.runBytes);
    }
    ConsoleStyle style;
    style.quiet = options.quiet;
    style.finishedOnErr = target.IsStandardOutput() || options.checksum != ChecksumKind::kNone;
    style.nameOf = [&target](const std::string& path) { return target.NameOf(path); };
    ConsoleHost host(out, err, std::move(style), std::move(progress));
    StandardOutputFiles standardOutput(STDOUT_FILENO);
    ObservedFiles files(target.IsStandardOutput() ? static_cast<FileCreator&>(standardOutput) : DiskFiles(),
                        options.checksum, [&](const FinishedFile& file) {
                            if (options.verbose) {
                                host.ShowNote(FinishedFileNote(target.NameOf(file.path), file.bytes));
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
        runHere = AcceptOutputRun(info, host, request, files);
        StopSignals::CancelDirectly(runHere.get());
        runHere->Execute();
        StopSignals::CancelDirectly(nullptr);
    } else {
        worker = StartOutputRun(info, host, request, files);
    }
    const int exitCode = host.Serve(worker, StopSignals::TakeRequest);
    if (exitCode != kExitCreated || options.checksum == ChecksumKind::kNone) {
        return exitCode;
    }
    return PrintChecksums(files.Finished(), target, out, err);
}

StartDecision CheckInput(VelloxCommonInfo& info, const CliOptions& options, const OutputTarget& target) {
    StartInput input = options.input;
    input.pathText = target.Path();
    return target.IsStandardOutput() ? CheckStreamStartInput(info, input, kStandardOutputPath)
                                     : CheckStartInput(info, input);
}

// The refused settings named by their options.
std::string FunctionSettingsRefusalText(SettingsRefusal refusal, const FunctionSettings& settings) {
    return refusal == SettingsRefusal::kNoCharacter ? NoCharacterText()
                                                    : RefusedValueText("--byte", settings.byteFormatText);
}

}  // namespace

std::string ForceHintMessage() {
    return Translate("padmill-cli", "--forceを指定すると、このまま作成を始めます。");
}

std::string SeedNote(uint32_t seed) {
    return WithArguments(Translate("padmill-cli", "乱数のシード: %1"), {std::to_string(seed)});
}

int RunCommandLine(const CliOptions& options, std::ostream& out, std::ostream& err, bool progressBar) {
    VelloxCommonInfo info;
    // The clock seeds as the program does at start-up; knowing the seed lets --verbose tell it.
    const uint32_t seed = options.seed.value_or(static_cast<uint32_t>(std::time(nullptr)));
    {
        const RoleHeld role(info.RunRole());
        info.SeedRandom(seed);
    }
    if (const std::optional<SettingsRefusal> refusal = StoreFunctionSettings(info, options.settings)) {
        err << FunctionSettingsRefusalText(*refusal, options.settings) << std::endl
            << HelpHintText() << std::endl;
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
    if (options.verify) {
        return VerifyFiles(info, options, target, out, err, progressBar);
    }
    const StartDecision decision = CheckInput(info, options, target);
    // The window's own size message names the range; a size that is no number at all is told so,
    // whatever else the check refused.
    if (!decision.sizeReadable) {
        err << UnreadableSizeMessage(options.input.sizeText) << std::endl;
        return kExitRefused;
    }
    if (!decision.request) {
        err << StartRefusalText(*decision.refusal) << std::endl;
        if (options.input.pathText.empty()) {
            err << HelpHintText() << std::endl;
        }
        return kExitRefused;
    }
    if (!target.IsStandardOutput() && !options.force) {
        if (const std::optional<StorageShortfall> shortfall = CheckStorageFor(info, *decision.request)) {
            err << StorageShortfallText(*shortfall) << '\n' << ForceHintMessage() << std::endl;
            RefuseNamedRun(info);
            return kExitRefused;
        }
    }
    if (options.verbose && options.settings.randomWrite) {
        err << SeedNote(seed) << std::endl;
    }
    OutputRequest request = *decision.request;
    request.write = options.write;
    return HostRun(info, request, options, target, out, err, progressBar);
}

}  // namespace padmill
