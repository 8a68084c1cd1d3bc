#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace padmill {

// What padmill-cli needs of the platform's processes and consoles.

// Readies the standard streams before anything is written: on POSIX a closed standard descriptor is
// held by /dev/null and SIGPIPE and SIGXFSZ turn into failed writes; on Windows the console shows
// UTF-8 and nothing turns LF into CR LF.
void PrepareStandardStreams();

// The program's arguments in UTF-8 (on Windows from the UTF-16 command line, not main's code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Clears what a failed write of a standard stream left, before the writes StreamError tells of.
void ClearStreamError();
// Why a write of a standard stream (std::cout, std::cerr) failed since ClearStreamError: errno as
// the C library left it, I/O error when it left none. A reader of a pipe that went away is
// std::errc::broken_pipe on every platform (Windows' C library calls it an invalid argument).
std::error_code StreamError();

// True when the descriptor is a terminal (a console) that a progress line can redraw.
bool IsTerminal(int fd);

// Opens the pipe that wakes the console host: ends[0] to read, ends[1] to write, neither inherited
// by child processes. A write to a full pipe does not block where the platform allows that (POSIX);
// the host reads everything on each wake, so it never fills. false when it cannot be made, with the
// system's reason in error (cleared when it was).
bool OpenWakePipe(int (&ends)[2], std::error_code& error);

}  // namespace padmill
