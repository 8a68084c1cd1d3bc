/*
 * Splits a typed path into a directory and its file names, which pile up over calls until they are
 * cleared.
 */
#include <algorithm>
#include <string>

#include "platform/PathSyntax.h"
#include "settings/Velloxinfo.h"

namespace padmill {

void VelloxCommonInfo::SetOutputPath(const std::string& path, int32_t count) {
    // The base() of a reverse hit lies just past the separator, so the directory keeps it; with no
    // separator the directory is empty.
    const auto lastSeparator = std::find_if(path.rbegin(), path.rend(), IsPathSeparator).base();
    outputDirectory.assign(path.begin(), lastSeparator);
    const std::string fileName(lastSeparator, path.end());
    if (count == 1) {
        outputFileNames.push_back(fileName);
        return;
    }
    // Only the last dot counts: "a.tar.gz" with count 2 gives "a.tar[0].gz" and "a.tar[1].gz".
    const size_t dot = fileName.rfind('.');
    const std::string base = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);
    for (int32_t i = 0; i < count; ++i) {
        outputFileNames.push_back(base + "[" + std::to_string(i) + "]" + extension);
    }
}

void VelloxCommonInfo::ClearOutputFileNames() {
    outputDirectory.clear();
    outputFileNames.clear();
    outputFileNames.shrink_to_fit();
}

}  // namespace padmill
