#include <windows.h>

#include <string>

#include "CliProcess.h"
#include "WindowsText.h"

namespace padmill::test {

namespace {

// One argument as the C runtime's command-line parser reads it back: quoted, with the backslashes
// before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

HANDLE CaptureFile(const std::string& path) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(ApiPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The write end of a pipe whose reader has gone.
HANDLE GoneReaderPipe() {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!::CreatePipe(&reader, &writer, &inherited, 0)) {
        return INVALID_HANDLE_VALUE;
    }
    ::CloseHandle(reader);
    return writer;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments, std::optional<unsigned long> fileSizeLimit)
    : CliProcess(arguments, ChildSetup{fileSizeLimit}) {}

// Windows has no file-size limit and no language variables; those parts of the setup are Linux's.
CliProcess::CliProcess(const std::vector<std::string>& arguments, const ChildSetup& setup) {
    std::wstring commandLine = Quoted(Widened(PADMILL_CLI_PATH));
    for (const std::string& argument : arguments) {
        commandLine += L" " + Quoted(Widened(argument));
    }
    HANDLE out = INVALID_HANDLE_VALUE;
    if (setup.stdoutReaderGone) {
        out = GoneReaderPipe();
    } else if (!setup.stdoutClosed) {
        out = CaptureFile(captures.File("out"));
    }
    const HANDLE err = CaptureFile(captures.File("err"));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    const std::wstring directory = Widened(setup.workingDirectory);
    PROCESS_INFORMATION started{};
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                         directory.empty() ? nullptr : directory.c_str(), &startup, &started)) {
        process = started.hProcess;
        pid = static_cast<pid_t>(started.dwProcessId);
        ::CloseHandle(started.hThread);
    }
    for (HANDLE handle : {out, err}) {
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }
}

CliProcess::~CliProcess() {
    if (process != nullptr) {
        ::TerminateProcess(process, 137);
        (void)Wait();
    }
}

CliResult CliProcess::Wait() {
    DWORD exitCode = 127;  // as a shell says of a program it could not start
    if (process != nullptr) {
        ::WaitForSingleObject(process, INFINITE);
        ::GetExitCodeProcess(process, &exitCode);
        ::CloseHandle(process);
        process = nullptr;
    }
    pid = -1;
    return {static_cast<int>(exitCode), ReadBytes(captures.File("out")), ReadBytes(captures.File("err"))};
}

}  // namespace padmill::test
