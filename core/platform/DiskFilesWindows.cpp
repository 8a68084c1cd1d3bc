#include <io.h>
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/DiskFileSystem.h"
#include "platform/PathSyntax.h"
#include "platform/WindowsText.h"

namespace padmill {

namespace {

// Writes all size bytes at offset (moved on by what was written) and returns how many were written;
// when fewer, error says why (whenNothingWritten for a call that wrote nothing without a reason). A
// write that the handle's flags forbid (unaligned, around the cache) fails. offset null: the handle's
// own position, for a pipe or a console.
size_t WriteToHandle(HANDLE handle, const uint8_t* data, size_t size, uint64_t* offset,
                     std::error_code whenNothingWritten, std::error_code& error) {
    error.clear();
    size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, DWORD{1} << 30));
        DWORD written = 0;
        OVERLAPPED at{};
        if (offset != nullptr) {
            at.Offset = static_cast<DWORD>(*offset);
            at.OffsetHigh = static_cast<DWORD>(*offset >> 32);
        }
        if (!::WriteFile(handle, data + done, chunk, &written, offset != nullptr ? &at : nullptr)) {
            const DWORD code = ::GetLastError();
            // A reader that went away is a broken pipe, as on POSIX systems.
            error = code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA
                        ? std::make_error_code(std::errc::broken_pipe)
                        : WindowsError(code);
            break;
        }
        if (written == 0) {
            error = whenNothingWritten;
            break;
        }
        done += written;
        if (offset != nullptr) {
            *offset += written;
        }
    }
    return done;
}

// A file on Windows. Writing around the cache (FILE_FLAG_NO_BUFFERING) is a flag of the handle that
// the handle cannot drop, so it goes through a second handle of the same file: both write at the
// file's own offset, and the tail that is no multiple of the sector size goes through the first.
class DiskFile : public WritableFile {
public:
    explicit DiskFile(HANDLE handle) : cached(handle) {}
    ~DiskFile() override {
        // Only reached when Close was not called; nothing left to report to.
        std::error_code unreported;
        (void)CloseHandles(unreported);
    }

    size_t Write(const uint8_t* data, size_t size, std::error_code& error) override {
        return WriteToHandle(direct ? uncached : cached, data, size, &offset, WindowsError(ERROR_DISK_FULL),
                             error);
    }

    bool SetDirect(bool on, std::error_code& error) override {
        error.clear();
        if (on && uncached == INVALID_HANDLE_VALUE) {
            uncached = ::ReOpenFile(cached, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    FILE_FLAG_NO_BUFFERING);
            if (uncached == INVALID_HANDLE_VALUE) {
                error = LastWindowsError();
                return false;
            }
        }
        direct = on;
        return true;
    }

    // The end of the file moves without a write: what lies before it and after the last written
    // byte reads as zeros. The allocation is set first, so that a disk or quota without room
    // refuses before the end moves.
    bool AllocateZeros(uint64_t size, std::error_code& error) override {
        error.clear();
        FILE_ALLOCATION_INFO allocation{};
        allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        if (::SetFileInformationByHandle(cached, FileAllocationInfo, &allocation, sizeof allocation) &&
            ::SetFileInformationByHandle(cached, FileEndOfFileInfo, &end, sizeof end)) {
            return true;
        }
        error = LastWindowsError();
        // An end of zero lets the blocks go again; should it fail, writing from the start still
        // gives the same bytes.
        FILE_END_OF_FILE_INFO empty{};
        (void)::SetFileInformationByHandle(cached, FileEndOfFileInfo, &empty, sizeof empty);
        return false;
    }

    // Marked sparse first, so that moving the end allocates nothing; a file system without sparse
    // files (FAT) refuses, and the file is written.
    bool LeaveHole(uint64_t size, std::error_code& error) override {
        error.clear();
        DWORD returned = 0;
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        if (!::DeviceIoControl(cached, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr) ||
            !::SetFileInformationByHandle(cached, FileEndOfFileInfo, &end, sizeof end)) {
            error = LastWindowsError();
            return false;
        }
        return true;
    }

    bool Sync(std::error_code& error) override {
        error.clear();
        if (::FlushFileBuffers(cached)) {
            return true;
        }
        error = LastWindowsError();
        return false;
    }

    bool Close(std::error_code& error) override { return CloseHandles(error); }

private:
    bool CloseHandles(std::error_code& error) {
        return padmill::CloseHandles(
            {&uncached, &cached}, [](HANDLE handle) { return ::CloseHandle(handle) != FALSE; }, error);
    }

    HANDLE cached;
    HANDLE uncached = INVALID_HANDLE_VALUE;
    bool direct = false;
    uint64_t offset = 0;
};

std::string FileNameOf(const std::string& path) {
    return std::string(std::find_if(path.rbegin(), path.rend(), IsPathSeparator).base(), path.end());
}

}  // namespace

std::unique_ptr<WritableFile> CreateNewDiskFile(const std::string& path, std::error_code& error) {
    error.clear();
    if (!IsCreatableFileName(FileNameOf(path))) {
        error = WindowsError(ERROR_INVALID_NAME);
        return nullptr;
    }
    // CREATE_NEW fails on anything already there; with FILE_FLAG_OPEN_REPARSE_POINT a symbolic
    // link or junction at the name counts as that thing, and is never followed.
    const HANDLE handle =
        OpenFileHandle(path, GENERIC_WRITE, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT, error);
    return handle == INVALID_HANDLE_VALUE ? nullptr : std::make_unique<DiskFile>(handle);
}

// The attributes alone tell: the refusal is not looked at.
bool DirectoryInTheWay(const std::string& path, std::error_code /*refusal*/) {
    const DWORD attributes = ::GetFileAttributesW(ApiPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// A directory's link (a junction or a directory symbolic link) has the directory attribute too;
// opening it follows it to what it leads to.
bool IsDirectoryAt(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(ApiPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return true;
    }
    std::error_code error;
    HANDLE handle = OpenFileHandle(path, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, error);
    BY_HANDLE_FILE_INFORMATION information{};
    const bool directory = handle != INVALID_HANDLE_VALUE &&
                           ::GetFileInformationByHandle(handle, &information) &&
                           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    (void)CloseHandles({&handle}, ::CloseHandle, error);
    return directory;
}

// A reserved name (CON, NUL, ...) leads to a device, not to an entry of the folder: the check of the
// names refuses it after this one.
bool IsNonDirectoryAt(const std::string& path) {
    const std::wstring apiPath = ApiPath(path);
    if (apiPath.starts_with(LR"(\\.\)")) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(apiPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
}

size_t WriteToDescriptor(int fd, const uint8_t* data, size_t size, std::errc whenNothingWritten,
                         std::error_code& error) {
    error.clear();
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return 0;
    }
    return WriteToHandle(handle, data, size, nullptr, std::make_error_code(whenNothingWritten), error);
}

bool SyncDescriptor(int fd, std::error_code& error) {
    error.clear();
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    // A pipe or a console has nothing to put on a disk.
    if (handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) != FILE_TYPE_DISK ||
        ::FlushFileBuffers(handle)) {
        return true;
    }
    error = LastWindowsError();
    return false;
}

}  // namespace padmill
