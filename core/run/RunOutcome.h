#pragma once

namespace padmill {

// How a run of the output worker ended; each front end puts it into words and the console's exit
// status follows from it.
enum class RunOutcome {
    kCreated,    // every file was written in full
    kCancelled,  // the user stopped it
    kFailed,     // a file could not be created or written
};

}  // namespace padmill
