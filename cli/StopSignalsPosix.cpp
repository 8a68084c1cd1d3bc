/*
 * Routes SIGINT and SIGTERM to the shared StopHandOver while a StopSignals exists. The pipe is
 * handed over before the handlers go in, and the previous handlers are back before Close waits for
 * those still running.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "StopHandOver.h"
#include "StopSignals.h"

namespace padmill {

namespace {

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

void WakeHost(int fd) {
    const char wake = 's';
    // A full pipe already wakes the host, so a write that fails loses nothing.
    (void)!::write(fd, &wake, 1);
}

extern "C" void OnStopSignal(int) {
    // The write to the pipe may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    processStops.Arrived(WakeHost);
    errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(int wakeFd) {
    processStops.Open(wakeFd);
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
    processStops.Close();
}

}  // namespace padmill
