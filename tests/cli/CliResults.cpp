/*
 * Gives the tests one-call runs of padmill-cli and small helpers for expected output and directory
 * contents.
 */
#include <algorithm>
#include <filesystem>

#include "CliProcess.h"
#include "platform/PathSyntax.h"

namespace padmill::test {

// Wait has reaped the child before the temporary is destroyed, so its destructor has nothing to
// kill.
CliResult RunCli(const std::vector<std::string>& arguments) {
    return CliProcess(arguments).Wait();
}

CliResult RunCli(const std::vector<std::string>& arguments, const ChildSetup& setup) {
    return CliProcess(arguments, setup).Wait();
}

std::string Line(const std::string& text) {
    return text + "\n";
}

std::vector<std::string> EntriesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Utf8Path(directory))) {
        names.push_back(Utf8Text(entry.path().filename()));
    }
    // Directory iteration has no defined order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace padmill::test
