#pragma once

#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/ThreadAnnotations.h"
#include "run/OutputHost.h"

namespace padmill {

// Hosts the output worker in a window: carries out the worker's requests on the window's (the UI)
// thread, in the order they were made. The closing message is a box captioned "Vellox" with one OK
// button and no icon. Progress requests are merged so that a fast run cannot flood
// the event queue; the last one is always shown, and before any later request. The closing message
// is a box modal to the window, with what happened to the files below it (why a run failed, the
// files a cancelled or failed run leaves), and the worker waits until it is closed; a question
// about the run still open (whether to quit) goes first.
//
// Lives as long as its window, which must not be destroyed while a run is in progress.
class QtOutputHost final : public OutputHost {
public:
    QtOutputHost(QWidget& window, std::function<void(int32_t, int32_t)> showProgress,
                 std::function<void(bool)> setInputEnabled);

    void ShowProgress(int32_t total, int32_t done) override;
    void ShowClosingMessage(const RunEnd& end) override;
    void SetInputEnabled(bool enabled) override;

    // The window is closing: closing messages are answered at once, without a box.
    void AnswerClosingMessagesSilently() { closingSilently = true; }

private:
    bool OnUiThread() const;
    void Post(std::function<void()> request);
    void ShowLatestProgress();
    void ShowClosingBox(const QString& text, const QString& details);
    void ApplyInputEnabled(bool enabled);

    QWidget& window;
    const std::function<void(int32_t, int32_t)> showProgress;
    const std::function<void(bool)> setInputEnabled;

    Mutex progressMutex;
    int32_t latestTotal PADMILL_GUARDED_BY(progressMutex) = 1;
    int32_t latestDone PADMILL_GUARDED_BY(progressMutex) = 0;
    // A ShowLatestProgress is queued and has not run yet.
    bool progressPosted PADMILL_GUARDED_BY(progressMutex) = false;

    std::atomic<bool> closingSilently{false};
};

}  // namespace padmill
