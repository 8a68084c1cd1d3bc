#include "CliRun.h"

#include "ConsoleHost.h"
#include "ExitCode.h"
#include "FunctionSettings.h"
#include "StartCommand.h"
#include "StopSignals.h"

namespace padmill {

namespace {

int HostRun(VelloxCommonInfo& info, const OutputRequest& request, std::ostream& out, std::ostream& err,
            bool quiet, bool progressBar) {
    std::unique_ptr<ProgressLine> progress;
    if (progressBar) {
        progress =
            std::make_unique<ProgressLine>(err, RunByteTotal(WholeSizeOf(request.sizeText), request.sizeUnit,
                                                             info.GetKiloSize(), request.fileCount));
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
    const std::string settingsRefusal = StoreFunctionSettings(info, options.settings);
    if (!settingsRefusal.empty()) {
        err << settingsRefusal << std::endl;
        return kExitRefused;
    }
    const StartDecision decision = CheckStartInput(info, options.input);
    if (!decision.request) {
        err << (decision.refusal.empty() ? kMessageBadFileCount : decision.refusal) << std::endl;
        return kExitRefused;
    }
    return HostRun(info, *decision.request, out, err, options.quiet, progressBar);
}

}  // namespace padmill
