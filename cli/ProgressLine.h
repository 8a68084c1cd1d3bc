#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "run/OutputRequest.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// One line of progress on a terminal: a bar with the worker's percentage, the throughput and the
// time left, redrawn in place at most a few times a second. Used by one thread.
class ProgressLine {
public:
    // runBytes: every byte the run writes, for the throughput.
    ProgressLine(std::ostream& terminal, uint64_t runBytes);

    // done of total units are written (the worker's figures).
    void Show(int32_t total, int32_t done);
    // Ends the line, if one was drawn, so that the next message starts on a line of its own.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& terminal;
    const uint64_t runBytes;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastDrawn;
    bool drawn = false;
};

// The text of the line: percentage cut toward zero, as the window shows it; throughput and time
// left once time has passed and something has been written.
std::string FormatProgress(int32_t total, int32_t done, double seconds, uint64_t runBytes);

}  // namespace padmill
