#pragma once

#include <string>

namespace padmill {

// The PATH that stands for standard output.
inline constexpr const char* kStandardOutputPath = "-";

// Where padmill-cli writes. A relative PATH is resolved against the current directory before the
// checks, so the checks see an absolute path as the window's would; messages and checksum lines
// still name the files as the user wrote them.
class OutputTarget {
public:
    // pathText as typed; currentDirectory absolute.
    OutputTarget(const std::string& pathText, const std::string& currentDirectory);

    bool IsStandardOutput() const { return standardOutput; }
    // The path the checks and the worker use.
    const std::string& Path() const { return path; }
    // A path of the run (as the worker names it) the way the user wrote it.
    std::string NameOf(const std::string& runPath) const;

private:
    bool standardOutput = false;
    std::string path;
    std::string addedDirectory;
};

}  // namespace padmill
