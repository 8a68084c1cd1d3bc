#include "run/ContentCheck.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "platform/WritableFile.h"
#include "run/BlockRing.h"
#include "run/RunContent.h"

namespace padmill {

namespace {

// The content one file should have, taken block by block from the generating thread's ring.
class ExpectedBytes {
public:
    ExpectedBytes(BlockRing& ring, uint32_t blocks) : ring(ring), blocksLeft(blocks) {}

    // Makes the next expected bytes available; false once the file's blocks are used up.
    bool Available() {
        // Part of the block is still unused: chunks read from the file and blocks from the ring
        // need not end at the same place.
        if (position < size) {
            return true;
        }
        // The finished block goes back before the next is asked for, so the generator can refill
        // its buffer. From here on data must not be read until a new block has replaced it.
        if (holding) {
            ring.Release();
            holding = false;
        }
        // The count is tested before the ring is asked, because after this file's last block
        // NextBlock would take the first block of the next file.
        const std::optional<BlockRing::Block> block = blocksLeft > 0 ? ring.NextBlock() : std::nullopt;
        if (!block) {
            blocksLeft = 0;
            return false;
        }
        --blocksLeft;
        holding = true;
        data = block->data;
        size = block->size;
        position = 0;
        return true;
    }
    // Data and Remaining describe unused bytes only after Available has returned true, and the
    // pointer holds until the block is released by a later Available.
    const uint8_t* Data() const { return data + position; }
    size_t Remaining() const { return size - position; }
    void Consume(size_t n) { position += n; }
    // Takes the rest of the file's blocks unread, so that the next file starts with its own.
    void Drain() {
        while (Available()) {
            // Marking the block as used up makes the next Available release it and take another.
            // The last call releases the final block, so none is still held when the next file
            // begins.
            position = size;
        }
    }

private:
    BlockRing& ring;
    uint32_t blocksLeft;
    bool holding = false;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

// Stops the ring and waits for the generating thread however the check ends.
class GeneratingThread {
public:
    GeneratingThread(BlockRing& ring, std::thread thread) : ring(ring), thread(std::move(thread)) {}
    ~GeneratingThread() {
        // Stop has to come before join: the generator may be asleep in FreeBuffer waiting for a
        // release that will not come, and join would then wait forever.
        ring.Stop();
        thread.join();
    }
    GeneratingThread(const GeneratingThread&) = delete;
    GeneratingThread& operator=(const GeneratingThread&) = delete;

private:
    BlockRing& ring;
    std::thread thread;
};

// Memory from the aligned operator new must be deleted with the same alignment, which the default
// deleter would not pass.
struct AlignedFree {
    void operator()(uint8_t* memory) const { ::operator delete (memory, std::align_val_t{kDirectAlignment}); }
};
using ReadBuffer = std::unique_ptr<uint8_t, AlignedFree>;

// Follows one file across its chunks and records the first difference in check. After that,
// further chunks are only counted.
class FileComparison {
public:
    FileComparison(FileCheck& check, ExpectedBytes& expected) : check(check), expected(expected) {}

    // Compares the next bytes read; false once a difference is found.
    bool Compare(const uint8_t* data, size_t n) {
        size_t at = 0;
        // Bytes beyond the expected content end the loop without a difference. They still count in
        // read, which later gives the file away as too long.
        while (!differs && at < n && expected.Available()) {
            const size_t take = std::min(n - at, expected.Remaining());
            // memcmp tells equal blocks fastest; only a block that differs is searched byte by byte.
            if (std::memcmp(expected.Data(), data + at, take) != 0) {
                const auto [ours, theirs] = std::mismatch(expected.Data(), expected.Data() + take, data + at);
                differs = true;
                check.verdict = FileVerdict::kDiffers;
                // The offset counts from the start of the file: with 1048576 bytes read before, at
                // 0 and the mismatch at index 5 of this stretch, it is 1048581.
                check.offset = read + at + static_cast<size_t>(ours - expected.Data());
                check.expected = *ours;
                check.found = *theirs;
            }
            expected.Consume(take);
            at += take;
        }
        read += n;
        return !differs;
    }
    bool Differs() const { return differs; }
    uint64_t Read() const { return read; }

private:
    FileCheck& check;
    ExpectedBytes& expected;
    bool differs = false;
    uint64_t read = 0;
};

struct RunProgress {
    uint64_t total = 0;
    uint64_t before = 0;  // the bytes of the files already checked
};

// Reads and compares one file; false when stopped.
bool CheckFile(ReadableFile& file, FileCheck& check, ExpectedBytes& expected, uint8_t* buffer,
               CheckObserver& observer, bool readWholeFile, const RunProgress& progress) {
    FileComparison comparison(check, expected);
    std::error_code readError;  // the latest read's
    for (;;) {
        if (observer.StopRequested()) {
            return false;
        }
        const size_t n = file.Read(buffer, BlockRing::kSlotBytes, readError);
        if (n == 0 && observer.StopRequested()) {
            return false;
        }
        if (n == 0) {
            break;
        }
        observer.BytesRead(buffer, n);
        if (!comparison.Compare(buffer, n) && !readWholeFile) {
            break;
        }
        observer.ShowProgress(progress.total,
                              progress.before + std::min(comparison.Read(), check.expectedBytes));
    }
    if (readError && !comparison.Differs()) {
        check.verdict = FileVerdict::kUnreadable;
        check.error = readError;
    } else if (!comparison.Differs() && comparison.Read() != check.expectedBytes) {
        check.verdict = FileVerdict::kWrongSize;
        check.bytes = comparison.Read();
    }
    return true;
}

}  // namespace

bool CheckRunContent(VelloxCommonInfo& info, const OutputRequest& request, FileOpener& files,
                     CheckObserver& observer, bool readWholeFiles) {
    const std::vector<std::string> names = info.GetOutputFileNames();
    const std::string directory = info.GetOutputDirectory();
    info.RebuildCharPool();
    const BlockPlan& plan = request.plan;
    const uint64_t fileBytes = request.fileBytes;
    RunProgress progress{request.runBytes, 0};
    const bool direct = AroundPageCache(request.write.io, progress.total);

    BlockRing ring;
    ReadBuffer buffer(static_cast<uint8_t*>(
        ::operator new (BlockRing::kSlotBytes, std::align_val_t{kDirectAlignment}, std::nothrow)));
    if (!ring.Ready() || !buffer) {
        throw std::bad_alloc();
    }
    const ContentChoice content = ChooseContent(request.mode, info.GetRandomWrite());
    const GeneratingThread generating(
        ring, std::thread(GenerateRunBlocks, std::ref(info), std::cref(content), std::cref(plan),
                          static_cast<uint32_t>(names.size()), std::ref(ring),
                          DrawThreads(request.write.drawThreads)));

    observer.ShowProgress(progress.total, 0);
    for (const std::string& name : names) {
        FileCheck check;
        check.path = directory + name;
        check.expectedBytes = fileBytes;
        ExpectedBytes expected(ring, BlocksPerFile(plan));
        if (std::unique_ptr<ReadableFile> file = files.Open(check.path, check.error)) {
            std::error_code refusal;  // refused: read through the cache all the same
            if (direct) {
                (void)file->SetDirect(true, refusal);
            }
            if (!CheckFile(*file, check, expected, buffer.get(), observer, readWholeFiles, progress)) {
                return false;
            }
        } else {
            check.verdict = FileVerdict::kUnreadable;
        }
        expected.Drain();
        progress.before += fileBytes;
        observer.ShowProgress(progress.total, progress.before);
        observer.FileChecked(check);
    }
    return true;
}

}  // namespace padmill
