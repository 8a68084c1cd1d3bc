/*
 * Records what the worker asks of its host as a list of steps, all under one mutex, so a test can
 * read copies from its own thread. Each request first looks whether the record's output names are
 * still there and then adds its own step, so "names cleared" stands before the request that
 * noticed it. RunToEnd joins the worker before it returns, so whatever the host recorded is
 * complete by then.
 */
#include "support/TestHost.h"

#include <ostream>
#include <thread>

#include "run/StartCommand.h"

namespace padmill::test {

void PrintTo(const Progress& progress, std::ostream* out) {
    *out << progress.done << "/" << progress.total;
}

// Needs mutex held. Names must have been seen once before their absence counts, so a record that
// starts empty adds nothing, and namesCleared keeps the step from being added twice.
void TestHost::NoteNames() {
    const bool empty = info.GetOutputFileNames().empty() && info.GetOutputDirectory().empty();
    if (!empty) {
        namesSeen = true;
    } else if (namesSeen && !namesCleared) {
        namesCleared = true;
        steps.push_back("names cleared");
    }
}

void TestHost::ShowProgress(int32_t total, int32_t done) {
    {
        std::lock_guard lock(mutex);
        NoteNames();
        progress.push_back({total, done});
    }
    // Called after the lock is gone: the callback may block for long or call the getters, which
    // take the same non-recursive mutex.
    if (onProgress) {
        onProgress({total, done});
    }
}

std::vector<KeptFile> TestHost::KeptFiles() const {
    std::lock_guard lock(mutex);
    return end.keptFiles;
}

std::optional<WriteFailure> TestHost::Failure() const {
    std::lock_guard lock(mutex);
    return end.failure;
}

std::string ClosingStep(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::kCreated:
            return "message created";
        case RunOutcome::kCancelled:
            return "message cancelled";
        case RunOutcome::kFailed:
            break;
    }
    return "message failed";
}

void TestHost::ShowClosingMessage(const RunEnd& shown) {
    std::lock_guard lock(mutex);
    NoteNames();
    steps.push_back(ClosingStep(shown.outcome));
    end = shown;
}

void TestHost::SetInputEnabled(bool enabled) {
    std::lock_guard lock(mutex);
    NoteNames();
    steps.push_back(enabled ? "inputs on" : "inputs off");
    if (!enabled) {
        lockingThread = std::this_thread::get_id();
    }
}

std::vector<Progress> TestHost::ProgressSteps() const {
    std::lock_guard lock(mutex);
    return progress;
}

std::vector<std::string> TestHost::Steps() const {
    std::lock_guard lock(mutex);
    return steps;
}

std::thread::id TestHost::LockingThread() const {
    std::lock_guard lock(mutex);
    return lockingThread;
}

void RunToEnd(VelloxCommonInfo& info, OutputHost& host, const std::string& path, const OutputRequest& request,
              FileCreator& files) {
    info.SetOutputPath(path, request.fileCount);
    WorkerHandle run = StartOutputRun(info, host, request, files);
    run.Join();
}

}  // namespace padmill::test
