#include "ChecksumLine.h"

#include "platform/PathSyntax.h"

namespace padmill {

namespace {

// The escape that stands for c in a name, or nullptr when c stands for itself. A backslash that
// separates the path's parts (Windows, where no name holds a newline) is the path as the system
// spells it.
const char* EscapeOf(char c) {
    switch (c) {
        case '\\':
            return IsPathSeparator(c) ? nullptr : "\\\\";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        default:
            return nullptr;
    }
}

}  // namespace

std::string ChecksumLine(const std::string& hex, const std::string& name) {
    std::string escaped;
    bool anyEscape = false;
    for (const char c : name) {
        if (const char* escape = EscapeOf(c)) {
            escaped += escape;
            anyEscape = true;
        } else {
            escaped += c;
        }
    }
    return (anyEscape ? "\\" : "") + hex + "  " + escaped;
}

}  // namespace padmill
