#pragma once

#include <cstdint>
#include <optional>

namespace padmill {

// What the progress of a run says about the rest of it, for a person to plan with: both front ends
// show it beside the percentage.
struct ProgressEstimate {
    double bytesPerSecond = 0;
    double secondsLeft = 0;

    bool operator==(const ProgressEstimate&) const = default;
};

// From done of total units (the worker's figures) written in seconds, of a run that writes runBytes
// in all. nullopt until time has passed and something has been written.
std::optional<ProgressEstimate> EstimateProgress(int32_t total, int32_t done, double seconds,
                                                 uint64_t runBytes);

// The file being written, counted from 1, for done of total units of a run of fileCount files: each
// file is an equal share of the units. Once a file is finished the next one counts; the last stays.
int32_t FileBeingWritten(int32_t total, int32_t done, int32_t fileCount);

}  // namespace padmill
