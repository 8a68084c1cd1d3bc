#pragma once

#include <string>

namespace padmill {

// What is at a path when a run is checked before it starts, asked of the system with the platform's
// own calls (on Windows with the \\?\ form of the path, which MAX_PATH does not limit). An entry the
// system will not tell about counts as none.

// Whether a directory is there, links followed.
bool IsDirectoryAt(const std::string& path);

// Whether something other than a directory is there: a file, a device, or a link of any kind, which
// counts as itself and is not followed.
bool IsNonDirectoryAt(const std::string& path);

}  // namespace padmill
