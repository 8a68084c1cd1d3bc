#pragma once

#include <ostream>

#include "CommandLine.h"

namespace padmill {

// A count outside 1 to 10, which the window cannot be given, is refused with this message.
inline constexpr const char* kMessageBadFileCount = "出力ファイル数は1から10までで指定して下さい。";
// After a storage shortfall, which refuses the run unless --force is given.
inline constexpr const char* kMessageForceHint = "--forceを指定すると、このまま作成を始めます。";
// --verbose: the seed of a random run, before the number.
inline constexpr const char* kSeedNote = "乱数のシード: ";

// Carries out one run as the options ask, as the window would: stores the function settings
// (the dialog's checks), runs the Start command's checks on the path resolved against the current
// directory (or, for PATH "-", the checks of a run to standard output), refuses a run the file
// system looks too small for unless forced, and hosts the worker until it ends, cancelling it on
// SIGINT or SIGTERM. Refusals go to err; checksum lines to out after a run that made every file.
// progressBar: show the progress line on err. Returns the exit status (ExitCode.h).
int RunCommandLine(const CliOptions& options, std::ostream& out, std::ostream& err, bool progressBar);

}  // namespace padmill
