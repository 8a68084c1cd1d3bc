#include <io.h>
#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/DiskFileSystem.h"
#include "platform/WindowsText.h"

namespace padmill {

namespace {

// Reads until size bytes are there or the handle ends; a pipe whose writer went away has ended.
size_t ReadFromHandle(HANDLE handle, uint8_t* data, size_t size, std::error_code& error) {
    error.clear();
    size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size - done, DWORD{1} << 30));
        DWORD got = 0;
        if (!::ReadFile(handle, data + done, chunk, &got, nullptr)) {
            const DWORD code = ::GetLastError();
            if (code != ERROR_BROKEN_PIPE && code != ERROR_HANDLE_EOF) {
                error = WindowsError(code);
            }
            break;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

// A file read through the cache: a handle opened with FILE_FLAG_NO_BUFFERING could never read the
// tail that is no multiple of the sector size, so SetDirect keeps its refusal.
class DiskFileToRead : public ReadableFile {
public:
    explicit DiskFileToRead(HANDLE handle) : handle(handle) {}
    ~DiskFileToRead() override { (void)::CloseHandle(handle); }  // nothing written, nothing to lose

    size_t Read(uint8_t* data, size_t size, std::error_code& error) override {
        return ReadFromHandle(handle, data, size, error);
    }

private:
    const HANDLE handle;
};

}  // namespace

std::unique_ptr<ReadableFile> OpenDiskFile(const std::string& path, std::error_code& error) {
    const HANDLE handle = OpenFileHandle(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, error);
    return handle == INVALID_HANDLE_VALUE ? nullptr : std::make_unique<DiskFileToRead>(handle);
}

size_t ReadFromDescriptor(int fd, uint8_t* data, size_t size, std::error_code& error) {
    error.clear();
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        error = std::make_error_code(std::errc::bad_file_descriptor);
        return 0;
    }
    return ReadFromHandle(handle, data, size, error);
}

}  // namespace padmill
