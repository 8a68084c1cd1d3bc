/*
 * Carries text, paths and errors between the program's UTF-8 strings and the wide calls of the
 * Win32 API. A path goes through Widened into ApiPath, and OpenFileHandle gives the result to
 * CreateFileW. A failed call's code goes from the thread's last error through LastWindowsError
 * into WindowsError, which ties it to a category that words it through Narrowed when the message
 * is asked for. Later API calls may overwrite the last error, so it has to be read before them.
 */
#include "platform/WindowsText.h"

#include <windows.h>

namespace padmill {

namespace {

class WindowsCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override {
        wchar_t* text = nullptr;
        // The system allocates the text and stores its address through the cast pointer, hence the
        // LocalFree below. IGNORE_INSERTS leaves placeholders such as %1 in the text, as no
        // arguments are given for them.
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        if (length == 0) {
            return "Windows error " + std::to_string(static_cast<unsigned>(code));
        }
        std::wstring message(text, length);
        ::LocalFree(text);
        // The system's texts end in a full stop and a line break; the line break is the caller's.
        while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
            message.pop_back();
        }
        return Narrowed(message);
    }

    // The portable meaning of the errors a run meets, so that "file exists" is one condition on
    // every platform.
    std::error_condition default_error_condition(int code) const noexcept override {
        switch (static_cast<DWORD>(code)) {
            case ERROR_FILE_EXISTS:
            case ERROR_ALREADY_EXISTS:
                return std::errc::file_exists;
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL:
                return std::errc::no_space_on_device;
            case ERROR_ACCESS_DENIED:
                return std::errc::permission_denied;
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
                return std::errc::no_such_file_or_directory;
            case ERROR_INVALID_NAME:
                return std::errc::invalid_argument;
            default:
                // A code not listed stays a condition of this category, so it compares equal to no
                // std::errc value.
                return std::error_condition(code, *this);
        }
    }
};

bool IsVerbatimOrDevicePath(const std::wstring& path) {
    return path.starts_with(LR"(\\?\)") || path.starts_with(LR"(\\.\)");
}

}  // namespace

std::wstring Widened(const std::string& utf8) {
    // MultiByteToWideChar treats a size of 0 as an error, so empty text never reaches it.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // This call only measures. With the size given, no terminator is counted: the two UTF-8 bytes
    // of "é" give a length of 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrowed(const std::wstring& utf16) {
    if (utf16.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf16.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring ApiPath(const std::string& path) {
    const std::wstring wide = Widened(path);
    if (IsVerbatimOrDevicePath(wide)) {
        return wide;  // the system takes these as they are, without making them whole
    }
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return wide;  // the call that takes it then says what is wrong
    }
    // The measuring call counts the terminating null and the filling call does not, so the resize
    // drops it: C:\a needs 5 and keeps 4.
    std::wstring full(needed, L'\0');
    full.resize(::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr));
    if (IsVerbatimOrDevicePath(full)) {
        return full;  // a device name such as NUL
    }
    if (full.starts_with(LR"(\\)")) {
        // \\server\share becomes \\?\UNC\server\share.
        return LR"(\\?\UNC\)" + full.substr(2);
    }
    return LR"(\\?\)" + full;
}

void* OpenFileHandle(const std::string& path, unsigned long access, unsigned long disposition,
                     unsigned long flags, std::error_code& error) {
    error.clear();
    const HANDLE handle = ::CreateFileW(ApiPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = LastWindowsError();
    }
    return handle;
}

std::error_code WindowsError(unsigned long code) {
    // An error_code points to its category and compares it by address, so all codes share this one
    // object.
    static const WindowsCategory category;
    return std::error_code(static_cast<int>(code), category);
}

std::error_code LastWindowsError() {
    return WindowsError(::GetLastError());
}

bool CloseHandles(std::initializer_list<void**> handles, const std::function<bool(void*)>& close,
                  std::error_code& error) {
    error.clear();
    for (void** handle : handles) {
        if (*handle == INVALID_HANDLE_VALUE) {
            continue;
        }
        // close comes first in the condition, so it runs for each open handle even after a
        // failure, while a second failure leaves the first reason in place. A handle that failed
        // to close is marked closed too, so another call skips it.
        if (!close(*handle) && !error) {
            error = LastWindowsError();
        }
        *handle = INVALID_HANDLE_VALUE;
    }
    return !error;
}

}  // namespace padmill
