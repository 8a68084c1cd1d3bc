#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "ProgressLine.h"
#include "platform/ThreadAnnotations.h"
#include "run/OutputHost.h"
#include "run/outputFilesThread.h"

namespace padmill {

// How the console shows a run besides its progress.
struct ConsoleStyle {
    bool quiet = false;  // no message when the files are created
    // The message that the files are created goes to err: standard output carries the content or
    // the checksum lines.
    bool finishedOnErr = false;
    // The name a message gives a path of the run (as the user wrote it).
    std::function<std::string(const std::string&)> nameOf = [](const std::string& path) { return path; };
};

// The line that says why a run failed, in the form of the core utilities:
// "padmill-cli: <name>: <the system's text for the error>".
std::string FailureReasonText(const std::string& name, std::error_code error);
// The reader of standard output went away (EPIPE): the run ends quietly with kExitReaderGone.
bool ReaderGone(std::error_code error);
// A run or check whose wake pipe could not be made does not start: writes the line that says so,
// "padmill-cli: cannot create the wake pipe: <the system's text>", and returns kExitWriteFailed.
int ReportWakePipeFailure(std::error_code error, std::ostream& err);

// Hosts the worker on a console. The worker's requests are queued, progress merged with the
// progress before it, and carried out in order on the thread that calls Serve; only that thread
// prints. The closing message is printed and needs no answer: finished on out (unless quiet),
// cancelled or failed on err, a failure followed by its reason, then the files the run leaves. A finished
// message that cannot be written (standard output closed) turns the run into a failed one. A reader of
// standard output that went away ends the run quietly: no message, kExitReaderGone.
class ConsoleHost : public OutputHost {
public:
    // progress: the terminal's progress line, or nullptr for none.
    ConsoleHost(std::ostream& out, std::ostream& err, ConsoleStyle style,
                std::unique_ptr<ProgressLine> progress);
    ~ConsoleHost() override;
    ConsoleHost(const ConsoleHost&) = delete;
    ConsoleHost& operator=(const ConsoleHost&) = delete;

    // Any thread.
    void ShowProgress(int32_t total, int32_t done) override;
    void ShowClosingMessage(const RunEnd& end) override;
    void SetInputEnabled(bool enabled) override;
    // A line for err, shown in order with the worker's requests.
    void ShowNote(const std::string& text);

    // The write end of the pipe that wakes Serve; a signal handler may write to it.
    int WakeFd() const { return wakePipe[1]; }
    // Why the pipe that wakes Serve could not be made; then nothing else may be called.
    std::error_code WakePipeError() const { return wakePipeError; }

    // Carries out the worker's requests until it unlocks the inputs, then waits for its thread.
    // Whenever Serve wakes and stopRequested() is true it cancels the run. Returns the exit status
    // of how the run ended.
    int Serve(WorkerHandle& worker, const std::function<bool()>& stopRequested);

private:
    struct Request {
        enum class Kind { kProgress, kClosingMessage, kInputEnabled, kNote } kind;
        int32_t total = 0;
        int32_t done = 0;
        std::string text = {};
        bool enabled = false;
        RunEnd end = {};
    };

    void Post(Request request);
    void WaitForWake();
    std::deque<Request> TakeRequests();
    void CarryOut(const Request& request);
    void PrintClosingMessage(const RunEnd& end);
    void PrintFinished(const std::string& text);
    void PrintNote(const std::string& text);
    void PrintKeptFiles(const std::vector<KeptFile>& keptFiles);

    std::ostream& out;
    std::ostream& err;
    const ConsoleStyle style;
    const std::unique_ptr<ProgressLine> progress;
    int wakePipe[2] = {-1, -1};
    std::error_code wakePipeError;
    Mutex queueMutex;
    std::deque<Request> queue PADMILL_GUARDED_BY(queueMutex);
    int exitCode;
};

}  // namespace padmill
