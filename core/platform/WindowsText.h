#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <system_error>

namespace padmill {

// UTF-8 inside, UTF-16 at the Win32 API.
std::wstring Widened(const std::string& utf8);
std::string Narrowed(const std::wstring& utf16);

// The path as CreateFileW and friends take it: absolute, '\' between its parts, "." and ".." gone
// (GetFullPathNameW, which MAX_PATH does not limit), in the \\?\ form (\\?\UNC\ for a share) that
// lifts the MAX_PATH limit of the calls that take it without the system's long-path setting. A path
// already in that form, or a device's (\\.\), stays as it is.
std::wstring ApiPath(const std::string& path);

// CreateFileW on ApiPath(path), shared by every file but for access, disposition and flags (added to
// FILE_ATTRIBUTE_NORMAL); the HANDLE, or INVALID_HANDLE_VALUE with the system's reason in error
// (cleared when it opened).
void* OpenFileHandle(const std::string& path, unsigned long access, unsigned long disposition,
                     unsigned long flags, std::error_code& error);

// A Win32 error code (GetLastError) as an error_code whose message the system words, in the
// user's language (FormatMessageW).
std::error_code WindowsError(unsigned long code);
// The latest error of the calling thread.
std::error_code LastWindowsError();

// Closes each handle still open (not INVALID_HANDLE_VALUE) with close, which returns false and
// sets the thread's last error when it fails, and marks it closed; false when one failed, with the
// error of the first in error, taken at once, since a later call may leave another in the last error.
bool CloseHandles(std::initializer_list<void**> handles, const std::function<bool(void*)>& close,
                  std::error_code& error);

}  // namespace padmill
