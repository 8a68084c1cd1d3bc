#include "outputFilesThread.h"

#include <cmath>
#include <new>
#include <vector>

namespace padmill {

namespace {

int32_t UnitOf(int32_t sizeUnit) {
    return sizeUnit >= 0 && sizeUnit <= 2 ? sizeUnit : 3;
}
int32_t ContentKindOf(int32_t mode) {
    return mode >= 0 && mode <= 2 ? mode : 0;
}

}  // namespace

outputFiles::outputFiles(OutputRequest request, VelloxCommonInfo& info, OutputHost& host, FileCreator& files)
    : request(std::move(request)), info(info), host(host), files(files) {}

// The flags start clear when the worker is built, not when its body starts: a Cancel pressed
// before the thread gets going must still stop the run and report it as cancelled.
void outputFiles::Execute() {
    host.ShowProgress(100, 0);
    const uint64_t fileCount = info.GetOutputFileNames().size();
    const uint32_t size = WholeSizeOf(request.sizeText);
    const int32_t contentKind = ContentKindOf(request.mode);
    const uint8_t randomFlag = info.GetRandomWrite();
    info.PlanSize(size, UnitOf(request.sizeUnit));
    const BlockPlan plan = info.GetBlockPlan();
    info.SetProgressMode(fileCount * plan.megaBlockCount <= 10 ? 1 : 2);
    WriteFiles(contentKind, plan.megaBlockCount, plan.kiloBlockCount, plan.restByteCount, randomFlag);
}

uint32_t outputFiles::FillMegaBlock(uint8_t* buffer, int32_t contentKind, uint8_t randomFlag,
                                    uint8_t lastBlock) {
    switch (contentKind) {
        case 0:
            return randomFlag == 1 ? info.FillRandomTextMega(buffer, lastBlock)
                                   : info.FillSequentialTextMega(buffer, lastBlock);
        case 1:
            return randomFlag == 1 ? info.FillRandomBytesMega(buffer) : info.FillCountingBytesMega(buffer);
        default:
            return info.FillByteFormatMega(buffer);
    }
}

uint32_t outputFiles::FillKiloBlock(uint8_t* buffer, int32_t contentKind, uint8_t randomFlag,
                                    uint8_t lastBlock) {
    switch (contentKind) {
        case 0:
            return randomFlag == 1 ? info.FillRandomTextKilo(buffer, lastBlock)
                                   : info.FillSequentialTextKilo(buffer, lastBlock);
        case 1:
            return randomFlag == 1 ? info.FillRandomBytesKilo(buffer) : info.FillCountingBytesKilo(buffer);
        default:
            return info.FillByteFormatKilo(buffer);
    }
}

uint32_t outputFiles::FillRestBytes(uint8_t* buffer, uint32_t n, int32_t contentKind, uint8_t randomFlag,
                                    uint8_t lastBlock) {
    switch (contentKind) {
        case 0:
            return randomFlag == 1 ? info.FillRandomText(buffer, n, lastBlock)
                                   : info.FillSequentialText(buffer, n, lastBlock);
        case 1:
            return randomFlag == 1 ? info.FillRandomBytes(buffer, n) : info.FillCountingBytes(buffer, n);
        default:
            return info.FillByteFormat(buffer, n);
    }
}

void outputFiles::Fail() {
    writeFailed = true;
    cancelRequested = true;
    Terminate();
}

bool outputFiles::WriteBlock(WritableFile& file, const uint8_t* buffer, uint32_t size) {
    if (file.Write(buffer, size) == size) {
        return true;
    }
    Fail();
    return false;
}

void outputFiles::WriteFiles(int32_t contentKind, uint32_t megaBlocks, uint32_t kiloBlocks,
                             uint32_t restBytes, uint8_t randomFlag) {
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kBufferSize]);
    if (!buffer) {
        Fail();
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
    progressTotal = n * unitsPerFile;

    for (uint32_t i = 0; i < n && !Terminated(); ++i) {
        std::unique_ptr<WritableFile> file = files.CreateNew(directory + names[i]);
        if (!file) {
            Fail();
            break;
        }
        const uint32_t fileBase = unitsPerFile * i;
        for (uint32_t j = 0; j < megaBlocks && !Terminated(); ++j) {
            const uint8_t last = j + 1 == megaBlocks && kiloBlocks == 0 && restBytes == 0;
            const uint32_t size = FillMegaBlock(buffer.get(), contentKind, randomFlag, last);
            if (WriteBlock(*file, buffer.get(), size)) {
                host.ShowProgress(progressTotal, fine ? fileBase + 1024 * (j + 1) : fileBase + j + 1);
            }
        }
        for (uint32_t k = 0; k < kiloBlocks && !Terminated(); ++k) {
            const bool lastKilo = k + 1 == kiloBlocks;
            const uint32_t size =
                FillKiloBlock(buffer.get(), contentKind, randomFlag, lastKilo && restBytes == 0);
            const bool written = WriteBlock(*file, buffer.get(), size);
            if (fine && (written || lastKilo)) {
                host.ShowProgress(progressTotal, fileBase + 1024 * megaBlocks + k + 1);
            }
        }
        if (restBytes > 0 && !Terminated()) {
            const uint32_t size = FillRestBytes(buffer.get(), restBytes, contentKind, randomFlag, 1);
            WriteBlock(*file, buffer.get(), size);
            if (fine) {
                host.ShowProgress(progressTotal, unitsPerFile * (i + 1));
            }
        }
        // A close that fails means written data was lost: the run has failed.
        if (!file->Close()) {
            Fail();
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
    } else if (cancelRequested) {
        message = kMessageCancelled;
    } else {
        host.ShowProgress(progressTotal, progressTotal);
    }
    host.ShowClosingMessage(message);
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
