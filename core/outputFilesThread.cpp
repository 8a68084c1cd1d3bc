/*
 * Writes a run's output files one after another in a worker thread, and gives the handle that
 * starts, cancels and joins that thread. Execute picks a set of fill functions and a block plan,
 * then WriteFiles fills one shared buffer block by block, writes it out and reports progress.
 * Failures and cancelling both stop the loops through Terminated, and Finish chooses the closing
 * message from the flags they left.
 */
#include "outputFilesThread.h"

#include <cmath>
#include <new>
#include <vector>

namespace padmill {

namespace {

using ContentChoice = outputFiles::ContentChoice;

// The order is mega, kilo, rest. The first two share one signature, so swapping them would still
// compile.
constexpr ContentChoice kSequentialText{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
        return info.FillSequentialTextMega(buffer, lastBlock);
    },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
        return info.FillSequentialTextKilo(buffer, lastBlock);
    },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool lastBlock) {
        return info.FillSequentialText(buffer, n, lastBlock);
    }};

constexpr ContentChoice kRandomText{[](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
                                        return info.FillRandomTextMega(buffer, lastBlock);
                                    },
                                    [](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
                                        return info.FillRandomTextKilo(buffer, lastBlock);
                                    },
                                    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool lastBlock) {
                                        return info.FillRandomText(buffer, n, lastBlock);
                                    }};

constexpr ContentChoice kCountingBytes{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillCountingBytesMega(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillCountingBytesKilo(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool) {
        return info.FillCountingBytes(buffer, n);
    }};

constexpr ContentChoice kRandomBytes{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillRandomBytesMega(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillRandomBytesKilo(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool) {
        return info.FillRandomBytes(buffer, n);
    }};

constexpr ContentChoice kByteFormat{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillByteFormatMega(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillByteFormatKilo(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool) { return info.FillByteFormat(buffer, n); }};

}  // namespace

// Byte format has a single set of functions, so random makes no difference there; text leaves the
// switch and shares the return below it.
outputFiles::ContentChoice outputFiles::ChooseContent(ContentMode mode, bool random) {
    switch (mode) {
        case ContentMode::Text:
            break;
        case ContentMode::Binary:
            return random ? kRandomBytes : kCountingBytes;
        case ContentMode::ByteFormat:
            return kByteFormat;
    }
    return random ? kRandomText : kSequentialText;
}

outputFiles::outputFiles(OutputRequest request, VelloxCommonInfo& info, OutputHost& host, FileCreator& files)
    : request(std::move(request)), info(info), host(host), files(files) {}

// The flags start clear when the worker is built, not when its body starts: a Cancel pressed
// before the thread gets going must still stop the run and report it as cancelled.
void outputFiles::Execute() {
    host.ShowProgress(100, 0);
    const uint64_t fileCount = info.GetOutputFileNames().size();
    const uint32_t size = WholeSizeOf(request.sizeText);
    content = ChooseContent(request.mode, info.GetRandomWrite());
    info.PlanSize(size, request.sizeUnit);
    const BlockPlan plan = info.GetBlockPlan();
    // Fine progress (1) is for runs of at most 10 mega blocks over all files: 3 files of 3 make 9
    // and get it, 2 files of 6 make 12 and get coarse progress (2). The 64-bit file count keeps
    // the product from wrapping at 32 bits.
    info.SetProgressMode(fileCount * plan.megaBlockCount <= 10 ? 1 : 2);
    WriteFiles(plan.megaBlockCount, plan.kiloBlockCount, plan.restByteCount);
}

uint32_t outputFiles::FillMegaBlock(uint8_t* buffer, bool lastBlock) {
    return content.mega(info, buffer, lastBlock);
}

uint32_t outputFiles::FillKiloBlock(uint8_t* buffer, bool lastBlock) {
    return content.kilo(info, buffer, lastBlock);
}

uint32_t outputFiles::FillRestBytes(uint8_t* buffer, uint32_t n, bool lastBlock) {
    return content.rest(info, buffer, n, lastBlock);
}

// Keeps the first failure, so a close that fails after a failed write does not replace its path
// and reason. cancelRequested is set as well, which is why Finish must test writeFailed first.
void outputFiles::Fail(std::error_code error) {
    if (!writeFailed) {
        failure = {currentPath, error};
    }
    writeFailed = true;
    cancelRequested = true;
    Terminate();
}

// A short write counts as a failure, and what was already written stays in the file.
bool outputFiles::WriteBlock(WritableFile& file, const uint8_t* buffer, uint32_t size) {
    if (file.Write(buffer, size) == size) {
        return true;
    }
    Fail(file.Error());
    return false;
}

void outputFiles::WriteFiles(uint32_t megaBlocks, uint32_t kiloBlocks, uint32_t restBytes) {
    // nothrow turns a failed allocation into a reported failure; an exception leaving the thread's
    // body would end the program.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kBufferSize]);
    if (!buffer) {
        Fail(std::make_error_code(std::errc::not_enough_memory));
        Finish();
        return;
    }
    const std::string directory = info.GetOutputDirectory();
    const std::vector<std::string> names = info.GetOutputFileNames();
    const uint32_t n = static_cast<uint32_t>(names.size());
    const bool fine = info.GetProgressMode() == 1;

    // Fine progress counts 1024 units a mega block and 1 a kilo block; coarse progress one unit a
    // block. A plan with no blocks counts one unit a file.
    uint32_t unitsPerFile = fine ? 1024 * megaBlocks + kiloBlocks : megaBlocks + kiloBlocks;
    if (unitsPerFile == 0) {
        unitsPerFile = 1;
    }
    // With fine progress, 2 files of 2 mega and 3 kilo blocks take 2051 units each, 4102 in all;
    // the first mega block of the second file reports 2051 + 1024 = 3075.
    progressTotal = n * unitsPerFile;

    for (uint32_t i = 0; i < n && !Terminated(); ++i) {
        currentPath = directory + names[i];
        std::error_code createError;
        std::unique_ptr<WritableFile> file = files.CreateNew(currentPath, createError);
        if (!file) {
            Fail(createError);
            break;
        }
        const uint32_t fileBase = unitsPerFile * i;
        for (uint32_t j = 0; j < megaBlocks && !Terminated(); ++j) {
            // Only a file's final block is flagged as last: with 2 mega blocks and nothing after
            // them that is j = 1, with rest bytes it is the rest call.
            const bool last = j + 1 == megaBlocks && kiloBlocks == 0 && restBytes == 0;
            const uint32_t size = FillMegaBlock(buffer.get(), last);
            if (WriteBlock(*file, buffer.get(), size)) {
                host.ShowProgress(progressTotal, fine ? fileBase + 1024 * (j + 1) : fileBase + j + 1);
            }
        }
        for (uint32_t k = 0; k < kiloBlocks && !Terminated(); ++k) {
            const bool lastKilo = k + 1 == kiloBlocks;
            const uint32_t size = FillKiloBlock(buffer.get(), lastKilo && restBytes == 0);
            const bool written = WriteBlock(*file, buffer.get(), size);
            // Coarse progress counts kilo blocks in the total but does not report them: with 3
            // mega and 2 kilo blocks a file, the first file stops at 3 and the second starts at 6.
            if (fine && (written || lastKilo)) {
                host.ShowProgress(progressTotal, fileBase + 1024 * megaBlocks + k + 1);
            }
        }
        if (restBytes > 0 && !Terminated()) {
            const uint32_t size = FillRestBytes(buffer.get(), restBytes, true);
            WriteBlock(*file, buffer.get(), size);
            if (fine) {
                host.ShowProgress(progressTotal, unitsPerFile * (i + 1));
            }
        }
        // A close that fails means written data was lost: the run has failed.
        if (!file->Close()) {
            Fail(file->Error());
        }
        info.ResetGenerators();
    }
    buffer.reset();
    Finish();
}

void outputFiles::Finish() {
    const char* message = kMessageFinished;
    if (writeFailed) {
        message = kMessageFailed;
        host.ShowWriteFailure(failure);
    } else if (cancelRequested) {
        message = kMessageCancelled;
    } else {
        host.ShowProgress(progressTotal, progressTotal);
    }
    host.ShowClosingMessage(message);
    // Input comes back last, after the names are cleared and the run is marked as over, so that a
    // new run does not start on state this one is still resetting.
    info.ClearOutputFileNames();
    info.SetRunInProgress(false);
    host.SetInputEnabled(true);
}

WorkerHandle::WorkerHandle(std::unique_ptr<outputFiles> suspended) {
    std::shared_ptr<outputFiles> owner(std::move(suspended));
    // The weak reference is taken before owner moves into the thread, whose body then keeps the
    // worker alive.
    worker = owner;
    thread = std::thread([owner = std::move(owner)]() mutable {
        owner->Execute();
        owner.reset();  // the worker is gone once its body ends
    });
}

// Waits for the current run to end without cancelling it: assigning to a std::thread that is still
// joinable would end the program.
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
    // lock gives null once the worker is gone, so a late Cancel does nothing; otherwise it keeps
    // the worker alive through both calls. The request comes before the stop, so that a run seen
    // to stop is already marked as cancelled.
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
