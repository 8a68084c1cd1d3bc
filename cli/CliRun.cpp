#include "CliRun.h"

#include "ConsoleHost.h"
#include "ExitCode.h"
#include "FunctionSettings.h"
#include "StartCommand.h"
#include "StopSignals.h"

namespace padmill {

namespace {

// The dialog's controls as the options set them; a character's box is checked when the option
// chose the code of its table entry.
FunctionSettings SettingsFromOptions(const CliOptions& options, const VelloxCommonInfo& info) {
    FunctionSettings settings;
    const CharTable& table = info.GetCharTable();
    for (int i = 0; i < kCharTableSize; ++i) {
        settings.charEnabled[i] = options.characters.test(table[i].code);
    }
    settings.newlineItem = options.newlineItem;
    settings.kiloItem = options.kiloItem;
    settings.randomWrite = options.randomWrite;
    settings.byteFormatText = options.byteFormatText;
    return settings;
}

// Every byte the run writes, from the plan the worker will make of the same request.
uint64_t RunBytes(VelloxCommonInfo& info, const OutputRequest& request) {
    info.PlanSize(WholeSizeOf(request.sizeText), request.sizeUnit);
    const BlockPlan plan = info.GetBlockPlan();
    const uint64_t kilo = static_cast<uint64_t>(info.GetKiloSize());
    const uint64_t fileBytes =
        plan.megaBlockCount * kilo * kilo + plan.kiloBlockCount * kilo + plan.restByteCount;
    return fileBytes * static_cast<uint64_t>(request.fileCount);
}

int HostRun(VelloxCommonInfo& info, const OutputRequest& request, std::ostream& out, std::ostream& err,
            bool quiet, bool progressBar) {
    std::unique_ptr<ProgressLine> progress;
    if (progressBar) {
        progress = std::make_unique<ProgressLine>(err, RunBytes(info, request));
    }
    ConsoleHost host(out, err, quiet, std::move(progress));
    const StopSignals signals(host.WakeFd());
    WorkerHandle worker = StartOutputRun(info, host, request);
    return host.Serve(worker, StopSignals::TakeRequest);
}

}  // namespace

int RunCommandLine(const CliOptions& options, std::ostream& out, std::ostream& err, bool progressBar) {
    VelloxCommonInfo info;
    if (options.seed) {
        info.SeedRandom(*options.seed);
    }
    const std::string settingsRefusal = StoreFunctionSettings(info, SettingsFromOptions(options, info));
    if (!settingsRefusal.empty()) {
        err << settingsRefusal << std::endl;
        return kExitRefused;
    }
    const StartDecision decision = CheckStartInput(
        info,
        StartInput{options.path, options.fileCountText, options.sizeText, options.sizeUnit, options.mode});
    if (!decision.request) {
        err << (decision.refusal.empty() ? kMessageBadFileCount : decision.refusal) << std::endl;
        return kExitRefused;
    }
    return HostRun(info, *decision.request, out, err, options.quiet, progressBar);
}

}  // namespace padmill
