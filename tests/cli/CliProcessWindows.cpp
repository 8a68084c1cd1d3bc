#include <windows.h>

#include <cwchar>
#include <string>

#include "CliProcess.h"
#include "platform/WindowsText.h"

namespace padmill::test {

namespace {

// Wine's CreateProcessW now and then fails on a loaded machine (once in some thousand starts, with
// the same command line starting the next time); a start is tried again before a test sees a
// program that could not start.
constexpr int kStartAttempts = 3;
constexpr DWORD kStartRetryMilliseconds = 200;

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

bool ChoosesLanguage(const std::wstring& variable) {
    for (const wchar_t* name : {L"LANG=", L"LANGUAGE=", L"LC_ALL=", L"LC_MESSAGES="}) {
        if (variable.starts_with(name)) {
            return true;
        }
    }
    return false;
}

// The test's environment without its language variables, then the child's own: an environment
// block of NUL-ended variables, ended by one more NUL.
std::wstring ChildEnvironment(const std::vector<std::string>& locale) {
    std::wstring block;
    wchar_t* const inherited = ::GetEnvironmentStringsW();
    for (const wchar_t* variable = inherited; *variable != L'\0'; variable += std::wcslen(variable) + 1) {
        if (!ChoosesLanguage(variable)) {
            block.append(variable).push_back(L'\0');
        }
    }
    ::FreeEnvironmentStringsW(inherited);
    // None given means the C locale, as on Linux, whatever language Windows (or Wine) shows.
    for (const std::string& variable : locale.empty() ? std::vector<std::string>{"LANG=C"} : locale) {
        block.append(Widened(variable)).push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& arguments, std::optional<unsigned long> fileSizeLimit)
    : CliProcess(arguments, ChildSetup{fileSizeLimit}) {}

// Windows has no file-size limit; that part of the setup is Linux's.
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
    std::wstring environment = ChildEnvironment(setup.locale);
    PROCESS_INFORMATION started{};
    DWORD startError = 0;
    for (int attempt = 0; attempt < kStartAttempts && process == nullptr; ++attempt) {
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                             environment.data(), directory.empty() ? nullptr : directory.c_str(), &startup,
                             &started)) {
            process = started.hProcess;
            pid = static_cast<pid_t>(started.dwProcessId);
            ::CloseHandle(started.hThread);
        } else {
            startError = ::GetLastError();
            ::Sleep(kStartRetryMilliseconds);
        }
    }
    for (HANDLE handle : {out, err}) {
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
        }
    }
    if (process == nullptr) {
        WriteBytes(captures.File("err"), "CreateProcessW failed, error " + std::to_string(startError) + "\n");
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
