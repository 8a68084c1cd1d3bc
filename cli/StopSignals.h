#pragma once

namespace padmill {

class outputFiles;

// Ctrl-C during a run: SIGINT and SIGTERM on a POSIX system, Ctrl+C and Ctrl+Break on a Windows
// console. The handler records the request and writes one byte to the host's wake pipe; the host,
// woken on its own thread, takes the request and cancels the worker, exactly like the Cancel button.
// A run made on the host's own thread cannot wait for that: the handler cancels it itself
// (CancelDirectly). One instance at a time; what the handlers of both platforms and the host share,
// these calls included, is the StopHandOver.
class StopSignals {
public:
    // Installs the handlers; wakeFd is the write end of the host's wake pipe.
    explicit StopSignals(int wakeFd);
    // Puts the previous handlers back, and returns once no handler is still running.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True when a signal arrived since the last call.
    static bool TakeRequest();
    // A run made on the thread that serves the host cannot be cancelled from there until it ends:
    // while worker is set, the handler also cancels it itself (RequestCancel and Terminate only set
    // its flags), and a stop that arrived before it was set cancels it at once. nullptr when that run
    // has ended: returns once no handler still uses it.
    static void CancelDirectly(outputFiles* worker);
};

}  // namespace padmill
