/*
 * Runs one request the way a user's Start does, through CheckStartInput and StartOutputRun, and
 * turns the outcome into plain strings and maps that tests compare whole. ReferenceContents
 * repeats the request in a directory of its own and supplies the bytes that a disturbed run is
 * measured against. HookedFiles and Rendezvous let a test step in at a known point of the worker's
 * run.
 */
#include "FaultRun.h"

#include <sched.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <gtest/gtest.h>

#include "run/StartCommand.h"
#include "run/outputFilesThread.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace padmill::test {

void Configure(VelloxCommonInfo& info, const RunRequest& request) {
    info.SeedRandom(20261215);
    info.SetRandomWrite(request.randomWrite);
}

RunRequest WithIo(RunRequest request, IoMode io) {
    request.io = io;
    return request;
}

std::string IoName(IoMode io) {
    switch (io) {
        case IoMode::kBuffered:
            return "Buffered";
        case IoMode::kDirect:
            return "Direct";
        case IoMode::kAuto:
            break;
    }
    return "Auto";
}

std::string OutputPathIn(const std::string& directory) {
    return directory + "/dummy.dat";
}

namespace {

// The new namespace starts as a copy whose shared mounts still pass changes back to the parent, so
// everything from / down is made private before anything is mounted.
bool OwnMountNamespace() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

bool MountTmpfs(const std::string& directory, uint64_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    return OwnMountNamespace() && ::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// mount(8) sets up the loop device and frees it again when the namespace goes.
bool MountFat(const std::string& image, const std::string& directory, uint64_t bytes) {
    // resize_file needs an existing file, so an empty one is made first; growing it then leaves a
    // hole instead of written blocks.
    std::ofstream(image, std::ios::binary).close();
    std::error_code error;
    std::filesystem::resize_file(image, bytes, error);
    const std::string quiet = " >/dev/null 2>&1";
    return !error && OwnMountNamespace() &&
           std::system(("PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.fat -F 32 '" + image + "'" + quiet).c_str()) ==
               0 &&
           std::system(("mount -t vfat -o loop '" + image + "' '" + directory + "'" + quiet).c_str()) == 0;
}

std::vector<std::string> RunChecked(const std::string& directory, const RunRequest& request,
                                    FileCreator& files, const std::function<void()>& beforeRun) {
    VelloxCommonInfo info;
    Configure(info, request);
    const StartDecision decision =
        CheckStartInput(info, {OutputPathIn(directory), std::to_string(request.fileCount), request.sizeText,
                               request.sizeUnit, request.mode});
    // EXPECT, since ASSERT cannot be used in a function that returns a value. The empty list
    // returned below matches no StepsEndingWith result, so the caller's comparison fails as well.
    EXPECT_TRUE(decision.request.has_value());
    if (!decision.request) {
        return {};
    }
    if (beforeRun) {
        beforeRun();
    }
    OutputRequest accepted = *decision.request;
    // The checks are not given the IoMode, so it is set on the request they accepted.
    accepted.write.io = request.io;
    TestHost host(info);
    // Join comes before Steps is read and before host and info, which the worker uses, go out of
    // scope.
    StartOutputRun(info, host, accepted, files).Join();
    return host.Steps();
}

std::vector<std::string> ReferenceContents(const RunRequest& request) {
    TempDir dir;
    RunChecked(dir.Path(), WithIo(request, IoMode::kBuffered));
    VelloxCommonInfo info;
    // The run's own record is gone with RunChecked; a fresh one yields the same names from the
    // same path and count.
    info.SetOutputPath(OutputPathIn(dir.Path()), request.fileCount);
    std::vector<std::string> contents;
    for (const std::string& name : info.GetOutputFileNames()) {
        contents.push_back(ReadBytes(dir.File(name)));
    }
    return contents;
}

std::map<std::string, std::string> Snapshot(const std::string& directory) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // Links are tested first because is_directory and ReadBytes follow them: a link to a file
        // would otherwise look like a plain copy of it.
        if (entry.is_symlink()) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
        } else {
            entries[name] = entry.is_directory() ? "<directory>" : ReadBytes(entry.path().string());
        }
    }
    return entries;
}

std::vector<std::string> StepsEndingWith(RunOutcome outcome) {
    return {"inputs off", ClosingStep(outcome), "names cleared", "inputs on"};
}

std::unique_ptr<WritableFile> HookedFiles::CreateNew(const std::string& path, std::error_code& error) {
    // The hook gets 0 for the first file and runs before the open, so whatever it changes on disk
    // is what the open meets.
    beforeCreate(created++);
    return DiskFiles().CreateNew(path, error);
}

void Rendezvous::Arrive() {
    std::unique_lock lock(mutex);
    arrived = true;
    changed.notify_all();
    // The predicate lets a release that came earlier pass at once, and the bound lets a broken
    // test end instead of hanging. Both flags stay set, so one object serves one meeting.
    changed.wait_for(lock, kBound, [this] { return released; });
}

bool Rendezvous::WaitForArrival() {
    std::unique_lock lock(mutex);
    // Returns the predicate's last value, so false means the bound passed without an arrival.
    return changed.wait_for(lock, kBound, [this] { return arrived; });
}

void Rendezvous::Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
}

}  // namespace padmill::test
