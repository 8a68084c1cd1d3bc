/*
 * Wraps each file the run creates in a writer that passes the calls on and keeps a byte count, a
 * checksum and a fault mark beside it. Write and the two zero-making calls feed the count and the
 * checksum, a short write or a failed Sync can set the mark, and Close alone decides whether the
 * file is handed to its ObservedFiles. That owner is held by reference, so it must outlive the
 * files it creates.
 */
#include "ObservedFiles.h"

#include <algorithm>

namespace padmill {

namespace {

// Feeds the digest from one shared block of 1 MiB of zeros, so memory use stays the same for any
// size: 2.5 MiB goes in as pieces of 1, 1 and 0.5 MiB, and a size of 0 adds nothing.
void AddZeros(Digest& digest, uint64_t size) {
    static const std::vector<uint8_t> zeros(size_t{1} << 20);
    for (uint64_t left = size; left > 0;) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, zeros.size()));
        digest.Add(zeros.data(), piece);
        left -= piece;
    }
}

}  // namespace

class ObservedFile : public WritableFile {
public:
    ObservedFile(ObservedFiles& owner, std::unique_ptr<WritableFile> file, std::string path,
                 uint64_t wholeBytes, std::unique_ptr<Digest> digest)
        : owner(owner),
          file(std::move(file)),
          path(std::move(path)),
          wholeBytes(wholeBytes),
          digest(std::move(digest)) {}

    size_t Write(const uint8_t* data, size_t size, std::error_code& error) override {
        // Only what the file accepted is counted and hashed, so the remainder can be offered again
        // without being counted twice.
        const size_t accepted = file->Write(data, size, error);
        if (digest) {
            digest->Add(data, accepted);
        }
        bytes += accepted;
        // A write refused around the page cache is made again through it; only that one counts.
        faulty = faulty || (accepted < size && !direct);
        return accepted;
    }

    bool AllocateZeros(uint64_t size, std::error_code& error) override {
        // The count and the checksum move only once the file has made the zeros; after a refusal
        // both are as before, and the same range can still be written as blocks.
        return file->AllocateZeros(size, error) && ZerosMade(size);
    }
    bool LeaveHole(uint64_t size, std::error_code& error) override {
        return file->LeaveHole(size, error) && ZerosMade(size);
    }

    bool SetDirect(bool on, std::error_code& error) override {
        const bool switched = file->SetDirect(on, error);
        // A refused switch leaves the flag at its old value, since Write relies on it to judge a
        // short write.
        direct = switched ? on : direct;
        return switched;
    }

    // Bytes that may not have reached the disk make no created file, whatever the close says.
    bool Sync(std::error_code& error) override {
        const bool synced = file->Sync(error);
        faulty = faulty || !synced;
        return synced;
    }

    bool Close(std::error_code& error) override {
        const bool closed = file->Close(error);
        if (closed && !faulty && bytes == wholeBytes) {
            owner.Add({path, bytes, digest ? digest->Hex() : std::string()});
        }
        return closed;
    }

private:
    // The checksum of zeros made without writing is worked out here, not read back from the disk.
    bool ZerosMade(uint64_t size) {
        if (digest) {
            AddZeros(*digest, size);
        }
        bytes = size;
        return true;
    }

    ObservedFiles& owner;
    const std::unique_ptr<WritableFile> file;
    const std::string path;
    const uint64_t wholeBytes;
    const std::unique_ptr<Digest> digest;
    uint64_t bytes = 0;
    bool faulty = false;
    bool direct = false;
};

ObservedFiles::ObservedFiles(FileCreator& files, uint64_t fileBytes, ChecksumKind checksum,
                             std::function<void(const FinishedFile&)> onFinished)
    : files(files), fileBytes(fileBytes), checksum(checksum), onFinished(std::move(onFinished)) {}

std::unique_ptr<WritableFile> ObservedFiles::CreateNew(const std::string& path, std::error_code& error) {
    std::unique_ptr<Digest> digest;
    if (checksum != ChecksumKind::kNone) {
        // The checksum is prepared before the file is created, so a failure here leaves no empty
        // file behind.
        digest = std::make_unique<Digest>(checksum);
        if (!digest->Ready()) {
            error = std::make_error_code(std::errc::not_enough_memory);
            return nullptr;
        }
    }
    std::unique_ptr<WritableFile> file = files.CreateNew(path, error);
    if (!file) {
        return nullptr;
    }
    return std::make_unique<ObservedFile>(*this, std::move(file), path, fileBytes, std::move(digest));
}

std::vector<FinishedFile> ObservedFiles::Finished() const {
    const MutexLock lock(finishedMutex);
    return finished;
}

void ObservedFiles::Add(const FinishedFile& file) {
    {
        // The lock covers the list alone and is released before the callback, which may therefore
        // call Finished() itself.
        const MutexLock lock(finishedMutex);
        finished.push_back(file);
    }
    if (onFinished) {
        onFinished(file);
    }
}

}  // namespace padmill
