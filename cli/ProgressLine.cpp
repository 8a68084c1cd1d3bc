/*
 * Turns the worker's unit counts into one line of text and repaints it on a terminal. Show decides
 * whether a redraw is due, and FormatProgress builds the text without keeping any state. Finish
 * also clears the drawn mark, so a second call writes nothing and a later Show draws without
 * waiting.
 */
#include "ProgressLine.h"

#include <algorithm>
#include <cstdio>

#include "Messages.h"
#include "Translate.h"
#include "run/OutputHost.h"
#include "run/ProgressEstimate.h"

namespace padmill {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

// total must be above zero. The 64-bit product cannot overflow for counts that began as int32_t,
// and the division cuts down: 50 of 200 fills 7 of the 30 cells.
std::string Bar(int64_t total, int64_t done) {
    const int filled = static_cast<int>(done * kBarWidth / total);
    std::string bar(kBarWidth + 2, '-');
    bar.front() = '[';
    std::fill_n(bar.begin() + 1, filled, '#');
    bar.back() = ']';
    return bar;
}

}  // namespace

std::string FormatProgress(int32_t total, int32_t done, double seconds, uint64_t runBytes,
                           int32_t fileCount) {
    // A total of 0 would make Bar divide by zero, so it becomes 1, and done is held between 0 and
    // the total: 12 of 10 is drawn as a full bar.
    const int64_t safeTotal = total > 0 ? total : 1;
    const int64_t safeDone = done < 0 ? 0 : done > safeTotal ? safeTotal : done;
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%",
                  ProgressPercent(static_cast<int32_t>(safeTotal), static_cast<int32_t>(safeDone)));
    std::string line = Bar(safeTotal, safeDone) + " " + percent;
    if (const std::optional<ProgressEstimate> estimate = EstimateProgress(
            static_cast<int32_t>(safeTotal), static_cast<int32_t>(safeDone), seconds, runBytes)) {
        line += "  " + SpeedText(estimate->bytesPerSecond);
        line += "  " + WithArguments(Translate("Messages", "残り %1"), {ClockText(estimate->secondsLeft)});
    }
    if (fileCount > 1) {
        const int32_t file =
            FileBeingWritten(static_cast<int32_t>(safeTotal), static_cast<int32_t>(safeDone), fileCount);
        line += "  " + std::to_string(file) + " / " + std::to_string(fileCount);
    }
    return line;
}

ProgressLine::ProgressLine(std::ostream& terminal, uint64_t runBytes, int32_t fileCount)
    : terminal(terminal), runBytes(runBytes), fileCount(fileCount) {}

// A new file is drawn at once, so that a run that stops soon after never ends on the one before.
void ProgressLine::Show(int32_t total, int32_t done) {
    const Clock::time_point now = Clock::now();
    const int32_t file = FileBeingWritten(total, done, fileCount);
    // The last step, where done reaches total, is drawn whatever the interval, so the line does
    // not stay at an earlier figure. lastDrawn means something only once drawn is true.
    if (drawn && done < total && file == fileDrawn && now - lastDrawn < kRedrawInterval) {
        return;
    }
    const double seconds = std::chrono::duration<double>(now - start).count();
    // "\r" goes back to the start of the line and "\033[K" clears what a longer line left there.
    terminal << '\r' << FormatProgress(total, done, seconds, runBytes, fileCount) << "\033[K" << std::flush;
    lastDrawn = now;
    fileDrawn = file;
    drawn = true;
}

void ProgressLine::Finish() {
    if (drawn) {
        terminal << '\n' << std::flush;
        drawn = false;
    }
}

}  // namespace padmill
