#pragma once

namespace padmill {

// The exit status of padmill-cli, as documented in its help.
enum ExitCode : int {
    kExitCreated = 0,
    kExitWriteFailed = 1,
    kExitRefused = 2,  // a refused input or a bad option
    kExitCancelled = 130,
};

}  // namespace padmill
