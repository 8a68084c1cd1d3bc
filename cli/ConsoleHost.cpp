/*
 * Carries a run's progress, notes, closing message and input locking from the posting side to the
 * thread in Serve, which prints them and settles the exit status. The Show functions and
 * SetInputEnabled wrap their arguments in a Request; Post queues it under queueMutex and wakes
 * Serve through a pipe. Serve takes the queue in batches and carries the requests out in order
 * until the run's unlock is applied, then joins the worker. The exit status is touched without a
 * lock because it changes just while requests are carried out on Serve's thread.
 */
#include "ConsoleHost.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include "ConsolePlatform.h"
#include "ExitCode.h"
#include "Messages.h"
#include "OutputTarget.h"

namespace padmill {

std::string FailureReasonText(const std::string& name, std::error_code error) {
    return "padmill-cli: " + WriteFailureText(name, error);
}

bool ReaderGone(std::error_code error) {
    return error == std::errc::broken_pipe;
}

int ReportWakePipeFailure(std::error_code error, std::ostream& err) {
    err << "padmill-cli: cannot create the wake pipe: " << error.message() << std::endl;
    return kExitWriteFailed;
}

// The exit status starts as a failed write, so a run that ends without a closing message doesn't
// count as a success. A pipe that can't be opened is recorded in wakePipeError, which the
// destructor checks before closing the descriptors.
ConsoleHost::ConsoleHost(std::ostream& out, std::ostream& err, ConsoleStyle style,
                         std::unique_ptr<ProgressLine> progress)
    : out(out), err(err), style(std::move(style)), progress(std::move(progress)), exitCode(kExitWriteFailed) {
    (void)OpenWakePipe(wakePipe, wakePipeError);
}

ConsoleHost::~ConsoleHost() {
    if (!wakePipeError) {
        (void)::close(wakePipe[0]);
        (void)::close(wakePipe[1]);
    }
}

void ConsoleHost::ShowProgress(int32_t total, int32_t done) {
    // Without a progress line there is nothing to show: don't wake the main thread every block.
    if (!progress) {
        return;
    }
    Post({.kind = Request::Kind::kProgress, .total = total, .done = done});
}

void ConsoleHost::ShowClosingMessage(const RunEnd& end) {
    Post({.kind = Request::Kind::kClosingMessage, .end = end});
}

void ConsoleHost::SetInputEnabled(bool enabled) {
    Post({.kind = Request::Kind::kInputEnabled, .enabled = enabled});
}

void ConsoleHost::ShowNote(const std::string& text) {
    Post({.kind = Request::Kind::kNote, .text = text});
}

void ConsoleHost::Post(Request request) {
    bool wasEmpty = false;
    {
        const MutexLock lock(queueMutex);
        wasEmpty = queue.empty();
        // Only the newest progress matters; a merged one keeps its place before later requests.
        if (!wasEmpty && request.kind == Request::Kind::kProgress &&
            queue.back().kind == Request::Kind::kProgress) {
            // With progress 3 of 10 still waiting, 4 of 10 replaces it and no byte is written. If
            // a note came in between, 4 of 10 is appended behind the note.
            queue.back() = std::move(request);
        } else {
            queue.push_back(std::move(request));
        }
    }
    // Serve takes the whole queue on each wake, so one byte per empty-to-filled change suffices.
    if (wasEmpty) {
        // Written after the lock is released. Serve may already have taken the request on an
        // earlier byte; this one then brings a pass over an empty queue, which does nothing. The
        // byte's value is never looked at.
        const char wake = 'r';
        (void)!::write(wakePipe[1], &wake, 1);
    }
}

void ConsoleHost::WaitForWake() {
    char bytes[64];
    // Blocks until a byte arrives and takes up to 64 at once; a read interrupted by a signal is
    // started again.
    while (::read(wakePipe[0], bytes, sizeof bytes) < 0 && errno == EINTR) {
    }
}

std::deque<ConsoleHost::Request> ConsoleHost::TakeRequests() {
    const MutexLock lock(queueMutex);
    // Leaves the queue empty, so the next Post writes a wake byte again. The requests are carried
    // out after the lock is gone, so slow printing doesn't hold up Post.
    return std::exchange(queue, {});
}

void ConsoleHost::PrintClosingMessage(const RunEnd& end) {
    if (progress) {
        progress->Finish();
    }
    // Set before anything is printed, because PrintFinished may replace it when the message can't
    // be written.
    exitCode = ExitCodeFor(end.outcome);
    if (end.outcome == RunOutcome::kCreated) {
        PrintFinished(ClosingMessageText(end.outcome));
        return;
    }
    if (end.failure && ReaderGone(end.failure->error)) {
        exitCode = kExitReaderGone;
        return;
    }
    err << ClosingMessageText(end.outcome) << std::endl;
    // A failure without a system error gets the closing message alone, with no reason line.
    if (end.failure && end.failure->error) {
        err << FailureReasonText(style.nameOf(end.failure->path), end.failure->error) << std::endl;
    }
    PrintKeptFiles(end.keptFiles);
}

// Standard output keeps nothing to name.
void ConsoleHost::PrintKeptFiles(const std::vector<KeptFile>& keptFiles) {
    std::vector<KeptFile> files;
    for (const KeptFile& file : keptFiles) {
        if (file.path != kStandardOutputPath) {
            files.push_back(file);
        }
    }
    const std::string text = KeptFilesText(files, style.nameOf);
    if (!text.empty()) {
        err << text << std::endl;
    }
}

void ConsoleHost::PrintFinished(const std::string& text) {
    if (style.quiet) {
        return;
    }
    std::ostream& stream = style.finishedOnErr ? err : out;
    // Clears what an earlier operation left, so that StreamError below tells of this write. The
    // flush in std::endl brings a failure out here, while the exit status can still change.
    ClearStreamError();
    stream << text << std::endl;
    if (!stream) {
        const std::error_code error = StreamError();
        if (ReaderGone(error)) {
            exitCode = kExitReaderGone;
            return;
        }
        exitCode = kExitWriteFailed;
        err << ClosingMessageText(RunOutcome::kFailed) << std::endl;
        err << FailureReasonText(kStandardOutputPath, error) << std::endl;
    }
}

void ConsoleHost::PrintNote(const std::string& text) {
    if (progress) {
        progress->Finish();
    }
    err << text << std::endl;
}

void ConsoleHost::CarryOut(const Request& request) {
    switch (request.kind) {
        case Request::Kind::kProgress:
            if (progress) {
                progress->Show(request.total, request.done);
            }
            return;
        case Request::Kind::kClosingMessage:
            PrintClosingMessage(request.end);
            return;
        case Request::Kind::kInputEnabled:
            InputsApplied(request.enabled);
            return;
        case Request::Kind::kNote:
            PrintNote(request.text);
            return;
    }
}

int ConsoleHost::Serve(WorkerHandle& worker, const std::function<bool()>& stopRequested) {
    // The lock that starts the run is queued before Serve is called, so the first wake carries it
    // out: from then on the run is in progress until the unlock has been carried out.
    do {
        WaitForWake();
        if (stopRequested()) {
            // Repeated on each wake while stopRequested stays true. The loop goes on after it, so
            // the closing message and the unlock are still carried out.
            worker.Cancel();
        }
        for (const Request& request : TakeRequests()) {
            CarryOut(request);
        }
    } while (RunInProgress());
    worker.Join();
    return exitCode;
}

}  // namespace padmill
