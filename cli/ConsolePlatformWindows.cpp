#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "ConsolePlatform.h"
#include "platform/WindowsText.h"

namespace padmill {

namespace {

UINT consoleOutputCodePage = 0;

void RestoreConsoleCodePage() {
    ::SetConsoleOutputCP(consoleOutputCodePage);
}

}  // namespace

void PrepareStandardStreams() {
    // Texts are UTF-8; the console shows them so while padmill-cli runs, and as before afterwards.
    consoleOutputCodePage = ::GetConsoleOutputCP();
    if (consoleOutputCodePage != 0 && consoleOutputCodePage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreConsoleCodePage);
    }
    // Content written to "-" and every message keep their bytes: no LF becomes CR LF.
    (void)::_setmode(_fileno(stdout), _O_BINARY);
    (void)::_setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> utf8;
    for (int i = 0; i < count; ++i) {
        utf8.push_back(Narrowed(arguments[i]));
    }
    ::LocalFree(arguments);
    return utf8;
}

bool IsTerminal(int fd) {
    // _isatty also says yes for NUL; a console is what has a console mode.
    DWORD mode = 0;
    return ::GetConsoleMode(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &mode) != 0;
}

bool OpenWakePipe(int (&ends)[2], std::error_code& error) {
    error.clear();
    if (::_pipe(ends, 4096, _O_BINARY | _O_NOINHERIT) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    return true;
}

void ClearStreamError() {
    errno = 0;
    _doserrno = 0;
}

std::error_code StreamError() {
    // The C library's write turns the system's "pipe closed" into EINVAL; its _doserrno keeps the
    // system's code.
    if (_doserrno == ERROR_NO_DATA || _doserrno == ERROR_BROKEN_PIPE) {
        return std::make_error_code(std::errc::broken_pipe);
    }
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

}  // namespace padmill
