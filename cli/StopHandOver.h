#pragma once

#include <atomic>

namespace padmill {

class outputFiles;

// What a stop handler and the host's thread share while the handlers are in place: the request,
// the host's wake pipe and the run made on the host's own thread. All of it is lock-free, so that a
// POSIX signal handler may use it. A handler runs on whichever thread the system picks (a thread of
// its own for a Windows console), so the host waits for a handler still inside before it lets the
// run or the pipe it handed over go.
class StopHandOver {
public:
    // How a handler wakes the host: writes a byte to fd, the pipe's write end.
    using Wake = void (*)(int fd);

    // The handlers are about to be put in place: wakeFd is the write end of the host's wake pipe.
    void Open(int wakeFd);
    // The handlers are gone: returns once no handler still uses the pipe.
    void Close();

    // A stop handler's work: records the request, cancels the run handed over, wakes the host.
    void Arrived(Wake wake);
    // True when a stop arrived since the last call.
    bool TakeRequest();
    // Hands the run made on the host's thread to the handlers, which then cancel it themselves; a
    // stop that arrived before cancels it at once. nullptr takes it back, and returns once no handler
    // still uses it.
    void CancelDirectly(outputFiles* worker);

private:
    void AwaitHandlersOut() const;

    std::atomic<bool> requested{false};
    std::atomic<int> wakeFd{-1};
    std::atomic<outputFiles*> workerToCancel{nullptr};
    std::atomic<int> handlersInside{0};
    static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<outputFiles*>::is_always_lock_free);
};

// The process's one hand-over, which the platform's handlers reach.
extern StopHandOver processStops;

}  // namespace padmill
