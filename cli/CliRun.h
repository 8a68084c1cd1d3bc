#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <system_error>

#include "CommandLine.h"

namespace padmill {

// After a storage shortfall, which refuses the run unless --force is given:
// "--forceを指定すると、このまま作成を始めます。"
std::string ForceHintText();
// --sparse is for files of zeros alone: "--sparse can be given only with ... code 00".
std::string SparseNeedsZerosText();
// --verbose: the seed of a random run, "乱数のシード: N".
std::string SeedText(uint32_t seed);
// In place of the message that the files are created, when their checksum lines could not be
// written to standard output: "ファイルは作成しましたが、…: <the reason>".
std::string ChecksumsUnwrittenText(std::error_code error);

// Carries out one run as the options ask, as the window would: stores the function settings
// (the dialog's checks), runs the Start command's checks on the path resolved against the current
// directory (or, for PATH "-", the checks of a run to standard output; with --verify, those of the
// files a run made, which VerifyFiles then reads), refuses a run the file system looks too small
// for unless forced, and hosts the worker until it ends, cancelling it on SIGINT or SIGTERM.
// Refusals go to err; checksum lines to out after a run that made every file.
// progressBar: show the progress line on err. Returns the exit status (ExitCode.h).
int RunCommandLine(const CliOptions& options, std::ostream& out, std::ostream& err, bool progressBar);

}  // namespace padmill
