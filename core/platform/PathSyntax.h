#pragma once

#include <filesystem>
#include <string>

namespace padmill {

// How the platform spells paths. Paths are UTF-8 throughout.

// True for a character that separates a path's parts: '/' on POSIX systems; '\' and '/' on Windows.
bool IsPathSeparator(char c);

// True when the path names its place without the current directory.
bool IsAbsolutePath(const std::string& path);

// True when a file of this name can be created where the user meant it. Windows gives a device
// (CON, NUL, COM1, ...) for a reserved name, drops a dot or a space from the end of a name and takes
// "name:stream" for a hidden stream of another file; such names are refused.
bool IsCreatableFileName(const std::string& name);

// The path of a UTF-8 text, for the standard library's file functions.
inline std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The UTF-8 text of a path.
inline std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace padmill
