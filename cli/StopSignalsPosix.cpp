#include "StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "run/outputFilesThread.h"

namespace padmill {

namespace {

// A signal handler can reach nothing but globals; all are lock-free, so the handler may touch them.
std::atomic<bool> stopRequested{false};
std::atomic<int> signalWakeFd{-1};
std::atomic<outputFiles*> workerToCancel{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<outputFiles*>::is_always_lock_free);

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

extern "C" void OnStopSignal(int) {
    const int savedErrno = errno;
    stopRequested = true;
    if (outputFiles* worker = workerToCancel.load()) {
        worker->RequestCancel();
        worker->Terminate();
    }
    const char wake = 's';
    // A full pipe already wakes the host, so a write that fails loses nothing.
    (void)!::write(signalWakeFd, &wake, 1);
    errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(int wakeFd) {
    signalWakeFd = wakeFd;
    stopRequested = false;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInterrupt);
    sigaction(SIGTERM, &action, &previousTerminate);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInterrupt, nullptr);
    sigaction(SIGTERM, &previousTerminate, nullptr);
    signalWakeFd = -1;
}

bool StopSignals::TakeRequest() {
    return stopRequested.exchange(false);
}

void StopSignals::CancelDirectly(outputFiles* worker) {
    workerToCancel = worker;
}

}  // namespace padmill
