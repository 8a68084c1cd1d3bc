#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/WritableFile.h"
#include "run/OutputRequest.h"
#include "run/RunOutcome.h"
#include "settings/Velloxinfo.h"

namespace padmill::test {

inline constexpr uint32_t kMegaBlock = 1048576;

// What the user asks for in one fault run. The record is seeded, so that two runs of the same
// request write the same bytes.
struct RunRequest {
    int32_t fileCount;
    std::string sizeText;
    SizeUnit sizeUnit;
    ContentMode mode;
    bool randomWrite;
    IoMode io = IoMode::kAuto;
};

// The request written through the page cache, or around it.
RunRequest WithIo(RunRequest request, IoMode io);
// "Buffered", "Direct" or "Auto", for test names.
std::string IoName(IoMode io);

// The record's settings for a request, with a fixed seed.
void Configure(VelloxCommonInfo& info, const RunRequest& request);

// The output path the user types for a run into directory.
std::string OutputPathIn(const std::string& directory);

// Runs the request in directory through the Start command's checks (which must accept it) and a
// worker on its own thread; returns what the host was asked, as TestHost::Steps lists it.
// beforeRun is called between the checks and the start of the worker.
std::vector<std::string> RunChecked(const std::string& directory, const RunRequest& request,
                                    FileCreator& files = DiskFiles(),
                                    const std::function<void()>& beforeRun = {});

// In a forked child only: a private mount namespace, so that what is mounted vanishes with the
// child, then a file system of bytes on directory. False without the right to mount.
bool MountTmpfs(const std::string& directory, uint64_t bytes);
// A FAT file system made with dosfstools in image, a sparse file of bytes.
bool MountFat(const std::string& image, const std::string& directory, uint64_t bytes);

// The bytes of every file of a faultless run of the request through the page cache, in list order.
std::vector<std::string> ReferenceContents(const RunRequest& request);

// Every entry of directory with its bytes (a link as "-> target", a directory as "<directory>").
std::map<std::string, std::string> Snapshot(const std::string& directory);

// The worker's steps for a run that ends so.
std::vector<std::string> StepsEndingWith(RunOutcome outcome);

// Creates files through DiskFiles, first calling beforeCreate with the index of the file.
class HookedFiles : public FileCreator {
public:
    explicit HookedFiles(std::function<void(int)> beforeCreate) : beforeCreate(std::move(beforeCreate)) {}
    std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::error_code& error) override;

private:
    std::function<void(int)> beforeCreate;
    int created = 0;
};

// Lets the worker's thread stop at a chosen point until the host's thread has acted, the way a
// window's Cancel is pressed while a progress update is on screen. Waits are bounded.
class Rendezvous {
public:
    // Worker side: announces the point and waits until released.
    void Arrive();
    // Host side: true once the worker has arrived, false when it did not within the bound.
    bool WaitForArrival();
    void Release();

private:
    static constexpr std::chrono::seconds kBound{60};
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool released = false;
};

}  // namespace padmill::test
