#include <io.h>
#include <windows.h>

#include <atomic>

#include "StopSignals.h"
#include "run/outputFilesThread.h"

namespace padmill {

namespace {

std::atomic<bool> stopRequested{false};
std::atomic<int> signalWakeFd{-1};
std::atomic<outputFiles*> workerToCancel{nullptr};

// Windows calls this on a thread of its own for Ctrl+C and Ctrl+Break; the run then ends between
// blocks as on Linux. Other events (the console closing, log-off) keep their default.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    stopRequested = true;
    if (outputFiles* worker = workerToCancel.load()) {
        worker->RequestCancel();
        worker->Terminate();
    }
    const char wake = 's';
    (void)::_write(signalWakeFd, &wake, 1);
    return TRUE;
}

}  // namespace

StopSignals::StopSignals(int wakeFd) {
    signalWakeFd = wakeFd;
    stopRequested = false;
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

StopSignals::~StopSignals() {
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    signalWakeFd = -1;
}

bool StopSignals::TakeRequest() {
    return stopRequested.exchange(false);
}

void StopSignals::CancelDirectly(outputFiles* worker) {
    workerToCancel = worker;
}

}  // namespace padmill
