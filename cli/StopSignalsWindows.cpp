#include <io.h>
#include <windows.h>

#include "StopHandOver.h"
#include "StopSignals.h"

namespace padmill {

namespace {

void WakeHost(int fd) {
    const char wake = 's';
    (void)::_write(fd, &wake, 1);
}

// Windows calls this on a thread of its own for Ctrl+C and Ctrl+Break; the run then ends between
// blocks as on a POSIX system. Other events (the console closing, log-off) keep their default.
BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    processStops.Arrived(WakeHost);
    return TRUE;
}

}  // namespace

StopSignals::StopSignals(int wakeFd) {
    processStops.Open(wakeFd);
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

// Taking the handler away does not wait for one already running on its thread: Close does.
StopSignals::~StopSignals() {
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    processStops.Close();
}

}  // namespace padmill
