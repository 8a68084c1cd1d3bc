#include "StartCommand.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <system_error>

#include "PathSyntax.h"

namespace padmill {

namespace {

// The size text as typed: no '.', readable, above 0 and at most the unit's largest size. The
// comparison is made on the value as read, before the worker cuts it to a whole number.
bool IsAcceptableSize(const std::string& sizeText, uint32_t largest) {
    if (sizeText.find('.') != std::string::npos) {
        return false;
    }
    const SizeReading reading = ReadSizeText(sizeText);
    return reading.readable && reading.value > 0 && reading.value <= largest;
}

// The file count and size checks, in their order; false with the refusal set.
bool CountAndSizeAccepted(const StartInput& input, int32_t fileCount, StartDecision& decision) {
    if (fileCount < 1 || fileCount > 10) {
        decision.refusal = StartRefusal{StartRefusalReason::kBadFileCount};
        return false;
    }
    const uint32_t largest = LargestSize(input.sizeUnit);
    if (!IsAcceptableSize(input.sizeText, largest)) {
        decision.refusal = StartRefusal{StartRefusalReason::kBadSize, largest};
        return false;
    }
    return true;
}

// The path, count and size checks, in their order; false with the refusal set.
bool PathCountAndSizeAccepted(const StartInput& input, StartDecision& decision) {
    decision.trimmedPath = TrimPath(input.pathText);
    const std::string& path = decision.trimmedPath;
    if (HasEmptyFileName(path) || path == "0") {
        decision.refusal = StartRefusal{StartRefusalReason::kNoFileName};
        return false;
    }
    if (path.size() > static_cast<size_t>(kMaxPathBytes)) {
        decision.refusal = StartRefusal{StartRefusalReason::kPathTooLong};
        return false;
    }
    return CountAndSizeAccepted(input, ReadFileCount(input.fileCountText), decision);
}

}  // namespace

std::string TrimPath(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return text.substr(begin, end - begin);
}

int32_t ReadFileCount(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return 0;
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX) {
            return 0;
        }
    }
    return static_cast<int32_t>(negative ? -value : value);
}

uint32_t LargestSize(SizeUnit sizeUnit) {
    switch (sizeUnit) {
        case SizeUnit::Byte:
            return 1073741824;
        case SizeUnit::KByte:
            return 52428800;
        case SizeUnit::MByte:
            return 51200;
        case SizeUnit::GByte:
            break;
    }
    return 50;
}

bool HasEmptyFileName(const std::string& path) {
    return path.empty() || IsPathSeparator(path.back());
}

bool HasCreatableFileNames(const VelloxCommonInfo& info) {
    const std::vector<std::string> names = info.GetOutputFileNames();
    return std::all_of(names.begin(), names.end(), IsCreatableFileName);
}

bool PrepareOutputFiles(VelloxCommonInfo& info, const std::string& path, int32_t fileCount) {
    namespace fs = std::filesystem;
    info.SetOutputPath(path, fileCount);
    const std::vector<std::string> names = info.GetOutputFileNames();
    const std::string directory = info.GetOutputDirectory();
    std::error_code error;
    if (directory.empty() || !fs::is_directory(Utf8Path(directory), error)) {
        return false;
    }
    for (int32_t i = 0; i < fileCount && i < static_cast<int32_t>(names.size()); ++i) {
        // A link counts as the entry it is, not as what it points to: the worker never follows one.
        const fs::file_status entry = fs::symlink_status(Utf8Path(directory + names[i]), error);
        if (fs::exists(entry) && !fs::is_directory(entry)) {
            return false;
        }
    }
    return true;
}

StartDecision CheckStartInput(VelloxCommonInfo& info, const StartInput& input) {
    StartDecision decision;
    if (!PathCountAndSizeAccepted(input, decision)) {
        return decision;
    }
    const std::string& path = decision.trimmedPath;
    const int32_t fileCount = ReadFileCount(input.fileCountText);
    if (!PrepareOutputFiles(info, path, fileCount)) {
        decision.refusal = StartRefusal{StartRefusalReason::kFilesUnavailable};
        info.ClearOutputFileNames();
        return decision;
    }
    if (!HasCreatableFileNames(info)) {
        decision.refusal = StartRefusal{StartRefusalReason::kNameNotCreatable};
        info.ClearOutputFileNames();
        return decision;
    }
    decision.request = OutputRequest{path, fileCount, input.sizeText, input.sizeUnit, input.mode, {}};
    return decision;
}

StartDecision CheckExistingFilesInput(VelloxCommonInfo& info, const StartInput& input) {
    StartDecision decision;
    if (!PathCountAndSizeAccepted(input, decision)) {
        return decision;
    }
    const int32_t fileCount = ReadFileCount(input.fileCountText);
    info.SetOutputPath(decision.trimmedPath, fileCount);
    decision.request =
        OutputRequest{decision.trimmedPath, fileCount, input.sizeText, input.sizeUnit, input.mode, {}};
    return decision;
}

StartDecision CheckStreamStartInput(VelloxCommonInfo& info, const StartInput& input,
                                    const std::string& streamName) {
    StartDecision decision;
    decision.trimmedPath = streamName;
    const int32_t fileCount = ReadFileCount(input.fileCountText);
    if (fileCount > 1 && fileCount <= 10) {
        decision.refusal = StartRefusal{StartRefusalReason::kStreamTakesOneFile};
        return decision;
    }
    if (!CountAndSizeAccepted(input, fileCount, decision)) {
        return decision;
    }
    info.SetOutputPath(streamName, 1);
    decision.request = OutputRequest{streamName, 1, input.sizeText, input.sizeUnit, input.mode, {}};
    return decision;
}

WorkerHandle StartOutputRun(VelloxCommonInfo& info, OutputHost& host, const OutputRequest& request,
                            FileCreator& files) {
    assert(!info.RunInProgress());
    info.SetRunInProgress(true);
    info.RebuildCharPool();
    host.SetInputEnabled(false);
    return WorkerHandle(std::make_unique<outputFiles>(request, info, host, files));
}

}  // namespace padmill
