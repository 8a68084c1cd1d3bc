#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "run/RunOutcome.h"

namespace padmill {

// The file a failed run could not create or write, and the system's error.
struct WriteFailure {
    std::string path;
    std::error_code error;

    bool operator==(const WriteFailure&) const = default;
};

// A file a run leaves behind: the program never deletes one, written in full or not.
struct KeptFile {
    std::string path;
    uint64_t bytes = 0;  // the bytes the file system accepted
    bool whole = false;  // every byte of the file was written (and put on the disk when asked)
    // Every byte was written, but putting the file on the disk or closing it then failed.
    bool failedAfterWriting = false;

    bool operator==(const KeptFile&) const = default;
};

// How a run ended, as its closing message tells it.
struct RunEnd {
    RunOutcome outcome = RunOutcome::kCreated;
    // Why a failed run failed; none for another outcome.
    std::optional<WriteFailure> failure = std::nullopt;
    // The files a cancelled or failed run leaves, in the order it made them; none for a run that
    // created them all.
    std::vector<KeptFile> keptFiles = {};
};

// What the output worker needs of the window (or console) that hosts it. The worker calls these
// from its own thread; a host carries them out on its own thread, in the order they were made.
// ShowProgress may be merged with later progress requests so long as the last one is shown.
class OutputHost {
public:
    virtual ~OutputHost() = default;

    // done of total units are written; total is at least 1. Need not wait.
    virtual void ShowProgress(int32_t total, int32_t done) = 0;
    // Shows how the run ended, and returns once the host is done with it (a window, once the user
    // has closed its message).
    virtual void ShowClosingMessage(const RunEnd& end) = 0;
    // false locks the inputs for a run, true unlocks them; the worker calls it last. A host marks
    // either with InputsApplied once it has carried it out.
    virtual void SetInputEnabled(bool enabled) = 0;

    // The one answer to whether a run is in progress: from the lock of its inputs until the host
    // has carried out the unlock that ends it. The host's thread only.
    bool RunInProgress() const { return inputsLocked; }

protected:
    // The host's thread, as it carries out SetInputEnabled.
    void InputsApplied(bool enabled) { inputsLocked = !enabled; }

private:
    bool inputsLocked = false;
};

// The percentage a host shows for done of total units: cut toward zero in whole numbers (in
// floating point, 29 of 100 would show 28%). total is at least 1.
inline int ProgressPercent(int32_t total, int32_t done) {
    return static_cast<int>(int64_t{done} * 100 / total);
}

}  // namespace padmill
