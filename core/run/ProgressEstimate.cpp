/*
 * Turns a run's unit counts into a speed, a time left and the number of the current file.
 */
#include "run/ProgressEstimate.h"

#include <algorithm>

namespace padmill {

std::optional<ProgressEstimate> EstimateProgress(int32_t total, int32_t done, double seconds,
                                                 uint64_t runBytes) {
    if (total <= 0 || done <= 0 || seconds <= 0) {
        return std::nullopt;
    }
    const double fraction = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
    // 25 of 100 units in 10 seconds leave 10 * 0.75 / 0.25 = 30 seconds.
    return ProgressEstimate{static_cast<double>(runBytes) * fraction / seconds,
                            seconds * (1.0 - fraction) / fraction};
}

int32_t FileBeingWritten(int32_t total, int32_t done, int32_t fileCount) {
    if (total <= 0 || fileCount <= 1) {
        return 1;
    }
    // With 4 files, 50 of 100 units finish 2, so file 3 counts; at 100 the cap keeps 4.
    const int64_t finished = int64_t{std::clamp(done, 0, total)} * fileCount / total;
    return static_cast<int32_t>(std::min<int64_t>(finished + 1, fileCount));
}

}  // namespace padmill
