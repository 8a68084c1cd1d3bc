#pragma once

#include "run/RunOutcome.h"

namespace padmill {

// The exit status of padmill-cli, as documented in its help.
enum ExitCode : int {
    kExitCreated = 0,
    kExitWriteFailed = 1,
    kExitRefused = 2,  // a refused input or a bad option
    kExitCancelled = 130,
    // The reader of standard output went away: the status of a generator that SIGPIPE ended, as a
    // pipeline expects, with no message.
    kExitReaderGone = 141,
    // --verify, and the checksum lines of a run
    kExitAllMatch = 0,
    kExitMismatch = 1,      // a file differs or cannot be read
    kExitReportFailed = 2,  // the verdicts, or the checksum lines, could not be written
};

// The exit status of a run that ended so.
constexpr ExitCode ExitCodeFor(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::kCreated:
            return kExitCreated;
        case RunOutcome::kCancelled:
            return kExitCancelled;
        case RunOutcome::kFailed:
            break;
    }
    return kExitWriteFailed;
}

}  // namespace padmill
