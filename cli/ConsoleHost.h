#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "OutputHost.h"
#include "ProgressLine.h"
#include "outputFilesThread.h"

namespace padmill {

// Hosts the worker on a console. The worker's requests are queued, progress merged with the
// progress before it, and carried out in order on the thread that calls Serve; only that thread
// prints. The closing message is printed and needs no answer: finished on out (unless quiet),
// cancelled or failed on err.
class ConsoleHost : public OutputHost {
public:
    // progress: the terminal's progress line, or nullptr for none.
    ConsoleHost(std::ostream& out, std::ostream& err, bool quiet, std::unique_ptr<ProgressLine> progress);
    ~ConsoleHost() override;
    ConsoleHost(const ConsoleHost&) = delete;
    ConsoleHost& operator=(const ConsoleHost&) = delete;

    // Any thread.
    void ShowProgress(int32_t total, int32_t done) override;
    void ShowClosingMessage(const std::string& text) override;
    void SetInputEnabled(bool enabled) override;

    // The write end of the pipe that wakes Serve; a signal handler may write to it.
    int WakeFd() const { return wakePipe[1]; }

    // Carries out the worker's requests until it unlocks the inputs, then waits for its thread.
    // Whenever Serve wakes and stopRequested() is true it cancels the run. Returns the exit status
    // that the closing message stands for.
    int Serve(WorkerHandle& worker, const std::function<bool()>& stopRequested);

private:
    struct Request {
        enum class Kind { kProgress, kClosingMessage, kInputEnabled } kind;
        int32_t total = 0;
        int32_t done = 0;
        std::string text;
        bool enabled = false;
    };

    void Post(Request request);
    void WaitForWake();
    std::deque<Request> TakeRequests();
    // Returns true for the unlock, the worker's last request.
    bool CarryOut(const Request& request);
    void PrintClosingMessage(const std::string& text);

    std::ostream& out;
    std::ostream& err;
    const bool quiet;
    const std::unique_ptr<ProgressLine> progress;
    int wakePipe[2] = {-1, -1};
    std::mutex queueMutex;
    std::deque<Request> queue;
    int exitCode;
};

// The exit status a closing message stands for.
int ExitCodeForClosingMessage(const std::string& text);

}  // namespace padmill
