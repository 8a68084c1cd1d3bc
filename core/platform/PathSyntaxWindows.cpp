#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/PathSyntax.h"

namespace padmill {

namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The device names Windows keeps for itself, with or without an extension ("nul.txt" is NUL).
bool IsReservedDeviceName(const std::string& name) {
    std::string base = Upper(name.substr(0, name.find('.')));
    base.erase(base.find_last_not_of(' ') + 1);
    static constexpr std::array<std::string_view, 6> devices{"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::find(devices.begin(), devices.end(), base) != devices.end()) {
        return true;
    }
    // COM1 to COM9 and LPT1 to LPT9, the superscript digits ¹ ² ³ too.
    if (!base.starts_with("COM") && !base.starts_with("LPT")) {
        return false;
    }
    const std::string digit = base.substr(3);
    return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xC2\xB9" ||
           digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAbsolutePath(const std::string& path) {
    if (!path.empty() && IsPathSeparator(path.front())) {
        return true;
    }
    // A drive letter: "C:\work" and also "C:work", which is relative to that drive, not to here.
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool IsCreatableFileName(const std::string& name) {
    if (name.empty() || name.back() == '.' || name.back() == ' ') {
        return false;
    }
    return name.find(':') == std::string::npos && !IsReservedDeviceName(name);
}

}  // namespace padmill
