/*
 * Splits an output path into a directory and the names of the files to make, and empties both
 * again.
 */
#include <string>

#include "Velloxcommoninfo.h"
#include "Velloxinfo.h"

namespace padmill {

void VelloxCommonInfo::SetOutputPath(const std::string& path, int32_t count) {
    const std::vector<std::string> pieces = SplitText(path, kPathSeparator);
    outputDirectory.clear();
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        outputDirectory += pieces[i];
        outputDirectory += kPathSeparator;
    }
    const std::string& fileName = pieces.back();
    // Names are appended, so those of an earlier call stay until ClearOutputFileNames.
    if (count == 1) {
        outputFileNames.push_back(fileName);
        return;
    }
    // The last dot starts the extension: a.tar.gz with count 2 gives a.tar[0].gz and a.tar[1].gz.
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
    // clear() keeps the capacity; this asks for its release.
    outputFileNames.shrink_to_fit();
}

}  // namespace padmill
