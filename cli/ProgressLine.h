#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "run/OutputRequest.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// One line of progress on a terminal: a bar with the worker's percentage, the throughput, the time
// left and, with several files, the one being written (or read), redrawn in place at most a few
// times a second and at once when the next file starts. Used by one thread.
class ProgressLine {
public:
    // runBytes: every byte the run writes, for the throughput; fileCount: the files it writes.
    ProgressLine(std::ostream& terminal, uint64_t runBytes, int32_t fileCount);

    // done of total units are written (the worker's figures).
    void Show(int32_t total, int32_t done);
    // Ends the line, if one was drawn, so that the next message starts on a line of its own.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& terminal;
    const uint64_t runBytes;
    const int32_t fileCount;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastDrawn;
    int32_t fileDrawn = 0;
    bool drawn = false;
};

// The text of the line: percentage cut toward zero, as the window shows it; throughput and time
// left once time has passed and something has been written; with more than one file, as in the
// window, the one being written ("2 / 3").
std::string FormatProgress(int32_t total, int32_t done, double seconds, uint64_t runBytes, int32_t fileCount);

}  // namespace padmill
