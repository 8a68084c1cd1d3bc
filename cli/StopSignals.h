#pragma once

#include <signal.h>

namespace padmill {

// Ctrl-C (SIGINT) and SIGTERM during a run. The handler only records the request and writes one
// byte to the host's wake pipe; the host then cancels the worker on its own thread, exactly like
// the Cancel button. One instance at a time.
class StopSignals {
public:
    // Installs the handlers; wakeFd is the write end of the host's wake pipe (non-blocking).
    explicit StopSignals(int wakeFd);
    // Puts the previous handlers back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True when a signal arrived since the last call.
    static bool TakeRequest();

private:
    struct sigaction previousInterrupt {};
    struct sigaction previousTerminate {};
};

}  // namespace padmill
