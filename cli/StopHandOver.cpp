#include "StopHandOver.h"

#include <thread>

#include "StopSignals.h"
#include "run/outputFilesThread.h"

namespace padmill {

constinit StopHandOver processStops;

// Every access is sequentially consistent: a handler sets the request before it looks for the run,
// and the host hands the run over before it looks for a request, so one of them at least sees the
// other and the run is cancelled whenever the stop arrives. Likewise a handler counts itself in
// before it looks for the run or the pipe, and the host takes them back before it counts.
void StopHandOver::Open(int fd) {
    requested = false;
    wakeFd = fd;
}

void StopHandOver::Close() {
    wakeFd = -1;
    AwaitHandlersOut();
}

void StopHandOver::Arrived(Wake wake) {
    ++handlersInside;
    requested = true;
    if (outputFiles* worker = workerToCancel.load()) {
        worker->RequestCancel();
        worker->Terminate();
    }
    if (const int fd = wakeFd.load(); fd >= 0) {
        wake(fd);
    }
    --handlersInside;
}

bool StopHandOver::TakeRequest() {
    return requested.exchange(false);
}

void StopHandOver::CancelDirectly(outputFiles* worker) {
    workerToCancel = worker;
    if (worker == nullptr) {
        AwaitHandlersOut();
    } else if (requested) {
        worker->RequestCancel();
        worker->Terminate();
    }
}

// A handler only sets flags and writes a byte, so the wait is short; on POSIX a handler that
// interrupts this thread has left before the loop looks again.
void StopHandOver::AwaitHandlersOut() const {
    while (handlersInside != 0) {
        std::this_thread::yield();
    }
}

bool StopSignals::TakeRequest() {
    return processStops.TakeRequest();
}

void StopSignals::CancelDirectly(outputFiles* worker) {
    processStops.CancelDirectly(worker);
}

}  // namespace padmill
