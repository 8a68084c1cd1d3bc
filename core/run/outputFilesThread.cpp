#include "run/outputFilesThread.h"

#include "run/SizeText.h"

#include <functional>
#include <optional>
#include <system_error>
#include <vector>

namespace padmill {

namespace {

// Zeros are made without writing them where every byte of the run is zero: a hole when asked for,
// otherwise allocated blocks when the way to the disk is left to the worker.
ZeroFill ZeroFillFor(const OutputRequest& request, uint8_t byteCode, uint64_t fileBytes) {
    if (request.mode != ContentMode::kByteFormat || byteCode != 0 || fileBytes == 0) {
        return ZeroFill::kWritten;
    }
    if (request.write.sparse) {
        return ZeroFill::kHole;
    }
    return request.write.io == IoMode::kAuto ? ZeroFill::kAllocated : ZeroFill::kWritten;
}

}  // namespace

// The flags start clear when the worker is built, not when its body starts: a Cancel pressed
// before the thread gets going must still stop the run and report it as cancelled.
outputFiles::outputFiles(OutputRequest request, VelloxCommonInfo& info, OutputHost& host, FileCreator& files)
    : request(std::move(request)), info(info), host(host), files(files) {}

void outputFiles::Execute() {
    host.ShowProgress(100, 0);
    if (!PlanRun()) {
        Fail(std::make_error_code(std::errc::file_too_large));
        Finish();
        return;
    }
    BlockRing ring;
    if (!ring.Ready()) {
        Fail(std::make_error_code(std::errc::not_enough_memory));
        Finish();
        return;
    }
    // The worker's thread is one of the drawing threads: it draws while it waits for a block.
    DrawTeam team(DrawThreads(request.write.drawThreads), 1);
    std::thread generator;
    // A run of zeros starts generating only when a file has to be written after all.
    if (zeroFill != ZeroFill::kWritten ||
        StartGenerating(ring, team, generator, static_cast<uint32_t>(names.size()))) {
        WriteAllFiles(ring, team, generator);
    }
    StopGenerating(ring, generator);
    Finish();
}

bool outputFiles::PlanRun() {
    const RoleHeld role(info.RunRole());
    directory = info.GetOutputDirectory();
    names = info.GetOutputFileNames();
    const uint32_t size = WholeSizeOf(request.sizeText);
    // Only the sizes the Start check accepts are planned: a caller that skipped it must not make
    // the block counts overflow. The failure names the first file, which is not created.
    if (size > LargestSize(request.sizeUnit)) {
        currentPath = names.empty() ? directory : directory + names.front();
        return false;
    }
    content = ChooseContent(request.mode, info.GetRandomWrite());
    info.PlanSize(size, request.sizeUnit);
    plan = info.GetBlockPlan();
    info.SetProgressMode(names.size() * plan.megaBlockCount <= 10 ? kFineProgress : kCoarseProgress);
    fineProgress = info.GetProgressMode() == kFineProgress;
    PlanProgress();
    fileBytes = FileByteCount(plan, info.GetKiloSize());
    direct = AroundPageCache(request.write.io, fileBytes * names.size());
    zeroFill = ZeroFillFor(request, info.GetByteFormatCode(), fileBytes);
    randomReached = info.GetRandomSource();
    return true;
}

// Fine progress counts 1024 units a mega block and 1 a kilo block; coarse progress one unit a
// block. A plan with no blocks counts one unit a file.
void outputFiles::PlanProgress() {
    unitsPerFile = fineProgress ? 1024 * plan.megaBlockCount + plan.kiloBlockCount
                                : plan.megaBlockCount + plan.kiloBlockCount;
    if (unitsPerFile == 0) {
        unitsPerFile = 1;
    }
    progressTotal = static_cast<uint32_t>(names.size()) * unitsPerFile;
}

void outputFiles::Fail(std::error_code error) {
    if (!writeFailed) {
        failure = {currentPath, error};
    }
    writeFailed = true;
    cancelRequested = true;
    Terminate();
}

bool outputFiles::StartGenerating(BlockRing& ring, DrawTeam& team, std::thread& generator, uint32_t n) {
    generating = true;
    if (RingHoldsWholeRun(plan, n)) {
        GenerateRunBlocksWith(info, content, plan, n, ring, team);
        return true;
    }
    try {
        generator = std::thread(GenerateRunBlocksWith, std::ref(info), std::cref(content), std::cref(plan), n,
                                std::ref(ring), std::ref(team));
    } catch (const std::system_error& error) {
        Fail(error.code());
        return false;
    }
    return true;
}

bool outputFiles::WriteNextBlock(BlockRing& ring, DrawTeam& team, BlockWriter& writer) {
    bool helped = false;
    while (!ring.BlockReady() && team.Help()) {
        helped = true;
    }
    const std::optional<BlockRing::Block> block = ring.NextBlock(helped);
    std::error_code error;
    const bool written = block && writer.Write(block->data, block->size, error);
    if (block) {
        randomReached = block->randomAfter;
        ring.Release();
    }
    if (!written) {
        Fail(error);
    }
    return written;
}

uint64_t outputFiles::WriteFile(WritableFile& file, uint32_t i, BlockRing& ring, DrawTeam& team) {
    BlockWriter writer(file, direct);
    const uint32_t fileBase = unitsPerFile * i;
    const uint32_t megaBlocks = plan.megaBlockCount;
    for (uint32_t j = 0; j < megaBlocks && !Terminated(); ++j) {
        if (WriteNextBlock(ring, team, writer)) {
            ShowProgress(fineProgress ? fileBase + 1024 * (j + 1) : fileBase + j + 1);
        }
    }
    for (uint32_t k = 0; k < plan.kiloBlockCount && !Terminated(); ++k) {
        const bool written = WriteNextBlock(ring, team, writer);
        if (fineProgress && (written || k + 1 == plan.kiloBlockCount)) {
            ShowProgress(fileBase + 1024 * megaBlocks + k + 1);
        }
    }
    if (plan.restByteCount > 0 && !Terminated()) {
        WriteNextBlock(ring, team, writer);
        if (fineProgress) {
            ShowProgress(unitsPerFile * (i + 1));
        }
    }
    return writer.Written();
}

void outputFiles::SyncAndClose(WritableFile& file) {
    // A file counts as created once its bytes are on the disk, where the run asks for that.
    std::error_code error;
    if (request.write.sync && !writeFailed && !file.Sync(error)) {
        Fail(error);
    }
    // A close that fails means written data was lost: the run has failed.
    if (!file.Close(error)) {
        Fail(error);
    }
}

// A file system that refuses has the file written: the refusal is no failure of the run.
bool outputFiles::MadeOfZeros(WritableFile& file) const {
    std::error_code refusal;
    switch (zeroFill) {
        case ZeroFill::kHole:
            return file.LeaveHole(fileBytes, refusal);
        case ZeroFill::kAllocated:
            return file.AllocateZeros(fileBytes, refusal);
        case ZeroFill::kWritten:
            break;
    }
    return false;
}

// Once one file of a run of zeros is written, the rest are too: the ring's blocks are those of the
// files left when generating started.
uint64_t outputFiles::FillFile(WritableFile& file, uint32_t i, BlockRing& ring, DrawTeam& team,
                               std::thread& generator) {
    if (!generating && MadeOfZeros(file)) {
        ShowProgress(unitsPerFile * (i + 1));
        return fileBytes;
    }
    if (!generating && !StartGenerating(ring, team, generator, static_cast<uint32_t>(names.size()) - i)) {
        return 0;
    }
    return WriteFile(file, i, ring, team);
}

void outputFiles::WriteAllFiles(BlockRing& ring, DrawTeam& team, std::thread& generator) {
    for (uint32_t i = 0; i < names.size() && !Terminated(); ++i) {
        ShowFileStarted(i);
        currentPath = directory + names[i];
        std::error_code createError;
        std::unique_ptr<WritableFile> file = files.CreateNew(currentPath, createError);
        if (!file) {
            Fail(createError);
            break;
        }
        const uint64_t written = FillFile(*file, i, ring, team, generator);
        SyncAndClose(*file);
        // A failure once every byte was written is the sync's or the close's.
        const bool allWritten = written == fileBytes;
        keptFiles.push_back({currentPath, written, allWritten && !writeFailed, allWritten && writeFailed});
    }
}

void outputFiles::ShowProgress(uint32_t done) {
    progressShown = done;
    host.ShowProgress(progressTotal, done);
}

void outputFiles::ShowFileStarted(uint32_t i) {
    if (progressShown < unitsPerFile * i) {
        ShowProgress(unitsPerFile * i);
    }
}

// The generator may have run ahead of a cancel or a failure: the next run draws on from where the
// blocks this one wrote (or tried to) left the random source, and every file starts afresh.
void outputFiles::StopGenerating(BlockRing& ring, std::thread& generator) {
    ring.Stop();
    if (generator.joinable()) {
        generator.join();
    }
    const RoleHeld role(info.RunRole());
    info.SetRandomSource(randomReached);
    info.ResetGenerators();
}

void outputFiles::Finish() {
    RunEnd end;
    if (writeFailed) {
        end = {RunOutcome::kFailed, failure, std::move(keptFiles)};
    } else if (cancelRequested) {
        end = {RunOutcome::kCancelled, std::nullopt, std::move(keptFiles)};
    } else {
        ShowProgress(progressTotal);
    }
    host.ShowClosingMessage(end);
    info.ClearOutputFileNames();
    host.SetInputEnabled(true);
}

WorkerHandle::WorkerHandle(std::unique_ptr<outputFiles> suspended) {
    std::shared_ptr<outputFiles> owner(std::move(suspended));
    worker = owner;
    thread = std::thread([owner = std::move(owner)]() mutable {
        owner->Execute();
        owner.reset();  // the worker is gone once its body ends
    });
}

WorkerHandle& WorkerHandle::operator=(WorkerHandle&& other) {
    Join();
    worker = std::move(other.worker);
    thread = std::move(other.thread);
    return *this;
}

WorkerHandle::~WorkerHandle() {
    Join();
}

void WorkerHandle::Cancel() {
    if (const std::shared_ptr<outputFiles> running = worker.lock()) {
        running->RequestCancel();
        running->Terminate();
    }
}

void WorkerHandle::Join() {
    if (thread.joinable()) {
        thread.join();
    }
}

}  // namespace padmill
