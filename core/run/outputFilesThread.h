#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/WritableFile.h"
#include "run/BlockRing.h"
#include "run/BlockWriter.h"
#include "run/OutputHost.h"
#include "run/OutputRequest.h"
#include "run/RunContent.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// How a run's files get their zeros: written, allocated (WritableFile::AllocateZeros) or left a
// hole (WritableFile::LeaveHole).
enum class ZeroFill { kWritten, kAllocated, kHole };

// The output worker: writes the files of one run on a thread of its own, block by block, reports
// progress to its host, stops between blocks when cancelled or when a write fails, and ends every
// run with one closing message, the clearing of the names and the unlock of the inputs. A second
// thread of the run generates the next block while one is written (BlockRing), so that the disk
// never waits for the content. A run of no more blocks than the ring holds is generated on the
// worker's thread before it is written.
//
// It uses the one settings record of the program (never a copy); the host must keep the record and
// itself alive until the run has ended. The record's run role (VelloxCommonInfo::RunRole) passes
// from the host to the worker, which plans the run with it, to the generating thread while blocks
// are made, back to the worker to put the random source where the written blocks left it, and to
// the host again before the unlock. The worker owns itself once started: see WorkerHandle.
class outputFiles {
public:
    // Created suspended: nothing runs until WorkerHandle starts it.
    outputFiles(OutputRequest request, VelloxCommonInfo& info, OutputHost& host,
                FileCreator& files = DiskFiles());

    // The thread body: one run.
    void Execute();

    // The Cancel command: the run is reported as cancelled...
    void RequestCancel() { cancelRequested = true; }
    // ...and stops before the next file or block.
    void Terminate() { terminated = true; }
    bool Terminated() const { return terminated; }

private:
    // Reads the size and the names, plans the blocks and the progress steps, and chooses the
    // content and the way to the disk; false for a size beyond its unit's largest, left unplanned.
    bool PlanRun();
    void PlanProgress();
    // Starts the generating thread for the run's last n files, or makes a small run's blocks here;
    // false when no thread could be had (the run has failed).
    bool StartGenerating(BlockRing& ring, DrawTeam& team, std::thread& generator, uint32_t n);
    void WriteAllFiles(BlockRing& ring, DrawTeam& team, std::thread& generator);
    // Makes the file's zeros as zeroFill says without writing them; false when they are to be written.
    bool MadeOfZeros(WritableFile& file) const;
    // Gives file i its content: made at once when it is all zeros and the file system can,
    // otherwise written; returns the bytes the file holds.
    uint64_t FillFile(WritableFile& file, uint32_t i, BlockRing& ring, DrawTeam& team,
                      std::thread& generator);
    // Writes file i of the run from the ring's blocks; returns the bytes the file accepted.
    uint64_t WriteFile(WritableFile& file, uint32_t i, BlockRing& ring, DrawTeam& team);
    // Puts the file on the disk where the run asks for that, then closes it.
    void SyncAndClose(WritableFile& file);
    // Stops the generating thread and puts the random source where the written blocks left it.
    void StopGenerating(BlockRing& ring, std::thread& generator);
    // Writes the ring's next block; on a short write marks the run failed and stops it. While the
    // block is still being drawn, the worker makes pieces of it with the team.
    bool WriteNextBlock(BlockRing& ring, DrawTeam& team, BlockWriter& writer);
    // Marks the run failed for the file being written and stops it.
    void Fail(std::error_code error);
    void Finish();
    // Tells the host that done of progressTotal units are written.
    void ShowProgress(uint32_t done);
    // The units show which file is being written: file i's first unit follows the previous file's
    // last, including the blocks coarse progress leaves untold.
    void ShowFileStarted(uint32_t i);

    // Set on the host's thread before the worker starts, read only on the worker's.
    const OutputRequest request;
    VelloxCommonInfo& info;
    OutputHost& host;
    FileCreator& files;
    // Set by Cancel on the host's thread, read by the worker between blocks.
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> terminated{false};
    // The rest: the worker's thread alone.
    std::string directory;
    std::vector<std::string> names;
    BlockPlan plan{0, 0, 0};
    uint64_t fileBytes = 0;
    bool direct = false;
    // How the files of a run of zeros are made without writing them, until one cannot be.
    ZeroFill zeroFill = ZeroFill::kWritten;
    bool generating = false;
    ContentChoice content{};
    bool writeFailed = false;
    WriteFailure failure;
    std::string currentPath;
    std::vector<KeptFile> keptFiles;
    uint32_t progressTotal = 1;
    uint32_t unitsPerFile = 1;
    uint32_t progressShown = 0;
    bool fineProgress = false;
    // The random source as the latest block the writer took left it.
    RandomSource randomReached;
};

// Starts a suspended worker on a new thread and keeps the only safe way to reach it afterwards.
// The thread owns the worker and deletes it when Execute returns; the handle holds only a weak
// reference, so Cancel is harmless after the run has ended. The reference tells nothing of whether
// a run is in progress: the host says that (OutputHost::RunInProgress). Use from one thread (the
// host's).
class WorkerHandle {
public:
    WorkerHandle() = default;
    explicit WorkerHandle(std::unique_ptr<outputFiles> suspended);
    WorkerHandle(WorkerHandle&&) = default;
    WorkerHandle& operator=(WorkerHandle&& other);
    ~WorkerHandle();  // waits for the thread

    // RequestCancel, then Terminate, if the worker still exists; otherwise nothing.
    void Cancel();
    // Waits until the thread has ended. The host must keep serving the worker's requests
    // (the closing message above all) or this never returns.
    void Join();

private:
    std::weak_ptr<outputFiles> worker;
    std::thread thread;
};

}  // namespace padmill
