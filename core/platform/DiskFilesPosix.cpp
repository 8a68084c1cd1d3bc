/*
 * Creates and writes files through POSIX descriptors, and tells whether a path holds a directory.
 * CreateNewDiskFile opens the descriptor and hands it to a DiskFile, which owns it until Close or
 * its destructor. Writing and syncing go through the free functions at the end, which take a bare
 * descriptor and never close it. A failed open, write or sync is reported as errno in the generic
 * category, so callers can compare it with std::errc values.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/DiskFileSystem.h"
#include "platform/PathEntries.h"

namespace padmill {

namespace {

class DiskFile : public WritableFile {
public:
    explicit DiskFile(int fd) : fd(fd) {}
    ~DiskFile() override {
        if (fd >= 0) {
            (void)::close(fd);  // only reached when Close was not called; nothing left to report to
        }
    }

    size_t Write(const uint8_t* data, size_t size, std::error_code& error) override {
        return WriteToDescriptor(fd, data, size, std::errc::no_space_on_device, error);
    }

    bool SetDirect(bool on, std::error_code& error) override { return SetDescriptorDirect(fd, on, error); }

    bool AllocateZeros(uint64_t size, std::error_code& error) override {
        return AllocateZerosAt(fd, size, error);
    }

    // A file system without holes (FAT) fills the new end with zeros itself.
    bool LeaveHole(uint64_t size, std::error_code& error) override {
        return Succeeded(::ftruncate(fd, static_cast<off_t>(size)), error);
    }

    bool Sync(std::error_code& error) override { return SyncDescriptor(fd, error); }

    bool Close(std::error_code& error) override {
        const int result = ::close(fd);
        // Forgotten even when close failed: the destructor would otherwise close the number again,
        // and by then it may belong to another file.
        fd = -1;
        return Succeeded(result, error);
    }

private:
    // A call's result of 0 or -1 with errno, as error.
    static bool Succeeded(int result, std::error_code& error) {
        error = result == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
        return result == 0;
    }

    int fd;
};

}  // namespace

std::unique_ptr<WritableFile> CreateNewDiskFile(const std::string& path, std::error_code& error) {
    error.clear();
    // O_EXCL: fails on anything already there, a dangling or planted link included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return nullptr;
    }
    return std::make_unique<DiskFile>(fd);
}

// O_EXCL answers "exists" for a directory too.
bool DirectoryInTheWay(const std::string& path, std::error_code refusal) {
    struct stat entry {};
    // lstat does not follow links, so a link to a directory is not reported as one.
    return refusal == std::errc::file_exists && ::lstat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

bool IsDirectoryAt(const std::string& path) {
    struct stat entry {};
    return ::stat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}

// A link to a directory counts here as well as in IsDirectoryAt, which follows it; a path with
// nothing there counts in neither.
bool IsNonDirectoryAt(const std::string& path) {
    struct stat entry {};
    return ::lstat(path.c_str(), &entry) == 0 && !S_ISDIR(entry.st_mode);
}

size_t WriteToDescriptor(int fd, const uint8_t* data, size_t size, std::errc whenNothingWritten,
                         std::error_code& error) {
    error.clear();
    size_t done = 0;
    while (done < size) {
        // A write may take only part: of 10 bytes it takes 6, and the next round offers the 4 from
        // data + 6. Should that round fail, 6 is returned along with the error.
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            error = written < 0 ? std::error_code(errno, std::generic_category())
                                : std::make_error_code(whenNothingWritten);
            break;
        }
        done += static_cast<size_t>(written);
    }
    return done;
}

bool SyncDescriptor(int fd, std::error_code& error) {
    error.clear();
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    // EINVAL means the descriptor is of a kind that cannot be synced, such as a pipe, and counts
    // as success.
    if (result == 0 || errno == EINVAL) {
        return true;
    }
    error = std::error_code(errno, std::generic_category());
    return false;
}

}  // namespace padmill
