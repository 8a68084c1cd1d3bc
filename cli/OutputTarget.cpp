#include "OutputTarget.h"

#include "platform/PathSyntax.h"
#include "settings/TextHelpers.h"
#include "settings/Velloxinfo.h"

namespace padmill {

OutputTarget::OutputTarget(const std::string& pathText, const std::string& currentDirectory) {
    const std::string trimmed = TrimBlanks(pathText);
    standardOutput = trimmed == kStandardOutputPath;
    path = pathText;
    // An empty path and "0" keep the window's refusal (no file name); an absolute one is taken as it stands.
    if (!standardOutput && !trimmed.empty() && trimmed != "0" && !IsAbsolutePath(trimmed)) {
        addedDirectory = currentDirectory;
        if (addedDirectory.empty() || !IsPathSeparator(addedDirectory.back())) {
            addedDirectory += kPathSeparator;
        }
        path = addedDirectory + trimmed;
    }
}

std::string OutputTarget::NameOf(const std::string& runPath) const {
    if (!addedDirectory.empty() && runPath.starts_with(addedDirectory)) {
        return runPath.substr(addedDirectory.size());
    }
    return runPath;
}

}  // namespace padmill
