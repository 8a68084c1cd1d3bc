#pragma once

#include <ostream>

#include "CommandLine.h"

namespace padmill {

// A count outside 1 to 10, which the window cannot be given, is refused with this message.
inline constexpr const char* kMessageBadFileCount = "出力ファイル数は1から10までで指定して下さい。";

// Carries out one run as the options ask, as the window would: stores the function settings
// (the dialog's checks), runs the Start command's checks and, once they pass, hosts the worker
// until it ends, cancelling it on SIGINT or SIGTERM. Refusals go to err. progressBar: show the
// progress line on err. Returns the exit status (ExitCode.h).
int RunCommandLine(const CliOptions& options, std::ostream& out, std::ostream& err, bool progressBar);

}  // namespace padmill
