// SetOutputPath: directory + name joins back to the typed path, with "[i]" put in front of the
// name's last dot when there are several files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "settings/Velloxinfo.h"

namespace {

// The full path of file `index` of `count`, built from the typed path alone.
std::string ExpectedFullPath(const std::string& path, int32_t count, int32_t index) {
    if (count == 1) {
        return path;
    }
    const size_t nameBegin = path.rfind(padmill::kPathSeparator) + 1;  // npos + 1 == 0
    const size_t dot = path.rfind('.');
    const size_t insertAt = dot != std::string::npos && dot >= nameBegin ? dot : path.size();
    return path.substr(0, insertAt) + "[" + std::to_string(index) + "]" + path.substr(insertAt);
}

void CheckNames(padmill::VelloxCommonInfo& info, const std::string& path, int32_t count) {
    info.SetOutputPath(path, count);
    const std::string directory = info.GetOutputDirectory();
    const std::vector<std::string> names = info.GetOutputFileNames();
    FUZZ_CHECK(directory.empty() || directory.back() == padmill::kPathSeparator);
    FUZZ_CHECK(path.compare(0, directory.size(), directory) == 0);
    FUZZ_CHECK(names.size() == static_cast<size_t>(count > 0 ? count : 0));
    for (size_t i = 0; i < names.size(); ++i) {
        FUZZ_CHECK(names[i].find(padmill::kPathSeparator) == std::string::npos);
        FUZZ_CHECK(directory + names[i] == ExpectedFullPath(path, count, static_cast<int32_t>(i)));
    }
    info.ClearOutputFileNames();
    FUZZ_CHECK(info.GetOutputDirectory().empty() && info.GetOutputFileNames().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const int32_t count = data[0] % 14 - 2;  // -2 to 11: the 1 to 10 of a request and beyond
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    padmill::VelloxCommonInfo info;
    CheckNames(info, text, count);
    CheckNames(info, text, count == 1 ? 2 : 1);  // a second request after the clearing
    return 0;
}
