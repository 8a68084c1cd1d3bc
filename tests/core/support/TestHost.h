#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/WritableFile.h"
#include "run/OutputHost.h"
#include "run/OutputRequest.h"
#include "settings/Velloxinfo.h"

namespace padmill::test {

struct Progress {
    int32_t total;
    int32_t done;
    bool operator==(const Progress&) const = default;
};

void PrintTo(const Progress& progress, std::ostream* out);

// A host that records every request of the worker in order and answers the closing message at
// once. Besides the calls it notes, as the entry "names cleared", the first call that finds the
// record's output names gone after they had been set, which shows where the worker cleared them.
class TestHost : public OutputHost {
public:
    explicit TestHost(const VelloxCommonInfo& info) : info(info) {}

    void ShowProgress(int32_t total, int32_t done) override;
    void ShowClosingMessage(const RunEnd& end) override;
    void SetInputEnabled(bool enabled) override;

    // Called on the worker's thread after each progress request is recorded.
    std::function<void(const Progress&)> onProgress;

    std::vector<Progress> ProgressSteps() const;
    // Every request but progress, in order: "inputs off", ClosingStep(outcome), "names cleared", "inputs on".
    std::vector<std::string> Steps() const;
    // The failure the closing message told, if any.
    std::optional<WriteFailure> Failure() const;
    // The files the closing message told kept.
    std::vector<KeptFile> KeptFiles() const;
    // The thread that asked to lock the inputs.
    std::thread::id LockingThread() const;

private:
    void NoteNames();

    const VelloxCommonInfo& info;
    mutable std::mutex mutex;
    std::vector<Progress> progress;
    std::vector<std::string> steps;
    bool namesSeen = false;
    bool namesCleared = false;
    std::thread::id lockingThread;
    RunEnd end;
};

// The step a closing message of the run's end is noted as: "message created", "message cancelled",
// "message failed".
std::string ClosingStep(RunOutcome outcome);

// Puts path and the request's count into the record, then runs the request through the Start
// command's last step (pool rebuilt, inputs locked, worker started) and waits until the worker has
// ended.
void RunToEnd(VelloxCommonInfo& info, OutputHost& host, const std::string& path, const OutputRequest& request,
              FileCreator& files = DiskFiles());

}  // namespace padmill::test
