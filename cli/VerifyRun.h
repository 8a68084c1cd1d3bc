#pragma once

#include <ostream>
#include <string>

#include "CommandLine.h"
#include "OutputTarget.h"
#include "run/ContentCheck.h"
#include "run/OutputRequest.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// The line of one file's verdict on standard output: "NAME: OK", "NAME: differs at byte N
// (expected 0xAB, found 0xCD)" with the first byte numbered 1, "NAME: N bytes, expected M", or the
// reason a file cannot be read.
std::string FileCheckText(const FileCheck& check, const std::string& name);
// Standard input holds one file: --count above 1 with PATH - is refused.
std::string OneFileFromInputText();
// A random run is made again only from its seed.
std::string VerifyNeedsSeedText();

// --verify: reads the files the options' run would make (standard input for PATH "-") and compares
// them with freshly made content; request is the one the Start command's checks for reading them
// accepted (CheckExistingFilesInput, or CheckStreamStartInput for PATH "-"), with the options' write
// options, and info holds the run's settings, seed and file names. One line a file on out
// (only the failed ones when quiet), then the checksums of what was read when asked; refusals and
// the progress line on err. Returns the exit status: 0 all match, 1 any differs or cannot be read,
// 2 refused or the report could not be written, 130 stopped by Ctrl-C or SIGTERM, 141 the reader
// of out went away.
int VerifyFiles(VelloxCommonInfo& info, const CliOptions& options, const OutputTarget& target,
                const OutputRequest& request, std::ostream& out, std::ostream& err, bool progressBar);

}  // namespace padmill
