#include "run/StartCommand.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <system_error>

#include "platform/PathEntries.h"
#include "platform/PathSyntax.h"
#include "run/SizeText.h"
#include "settings/TextHelpers.h"

namespace padmill {

namespace {

// The size text as the Start command reads it: a text with a '.' does not read as a number.
SizeReading ReadStartSize(const std::string& sizeText) {
    if (sizeText.find('.') != std::string::npos) {
        return {};
    }
    return ReadSizeText(sizeText);
}

// A readable size above 0 and at most the unit's largest size. The comparison is made on the value
// as read, before it is cut to a whole number.
bool IsAcceptableSize(const SizeReading& size, uint32_t largest) {
    return size.readable && size.value > 0 && size.value <= largest;
}

// The size and the file count as the checks read them, each read once.
struct CountAndSize {
    SizeReading size;
    int32_t fileCount = 0;
};

// Reads the input's size and count, and tells in decision whether the size reads, before any check.
CountAndSize ReadCountAndSize(const StartInput& input, StartDecision& decision) {
    const CountAndSize read{ReadStartSize(input.sizeText), ReadFileCount(input.fileCountText)};
    decision.sizeReadable = read.size.readable;
    return read;
}

// The file count and size checks, in their order; false with the refusal set.
bool CountAndSizeAccepted(SizeUnit sizeUnit, const CountAndSize& read, StartDecision& decision) {
    if (read.fileCount < 1 || read.fileCount > 10) {
        decision.refusal = StartRefusal{StartRefusalReason::kBadFileCount};
        return false;
    }
    const uint32_t largest = LargestSize(sizeUnit);
    if (!IsAcceptableSize(read.size, largest)) {
        decision.refusal = StartRefusal{StartRefusalReason::kBadSize, largest};
        return false;
    }
    return true;
}

// The path checks on the trimmed path; false with the refusal set.
bool PathAccepted(const std::string& path, StartDecision& decision) {
    if (HasEmptyFileName(path) || path == "0") {
        decision.refusal = StartRefusal{StartRefusalReason::kNoFileName};
        return false;
    }
    if (path.size() > static_cast<size_t>(kMaxPathBytes)) {
        decision.refusal = StartRefusal{StartRefusalReason::kPathTooLong};
        return false;
    }
    return true;
}

// The path, count and size of a run on files, checked in their order: what the count and size read
// as, or nothing with the refusal set in decision.
std::optional<CountAndSize> CheckPathCountAndSize(const StartInput& input, StartDecision& decision) {
    const CountAndSize read = ReadCountAndSize(input, decision);
    decision.trimmedPath = TrimBlanks(input.pathText);
    if (!PathAccepted(decision.trimmedPath, decision) ||
        !CountAndSizeAccepted(input.sizeUnit, read, decision)) {
        return std::nullopt;
    }
    return read;
}

// The accepted request of the files the record names, with the size worked out once for the front
// ends.
StartDecision& Accept(const VelloxCommonInfo& info, StartDecision& decision, const StartInput& input,
                      const CountAndSize& read) {
    OutputRequest request{read.fileCount, input.sizeText, input.sizeUnit, input.mode, {}};
    const KiloSize kiloSize = info.GetKiloSize();
    request.plan = PlanBlocks(WholeSizeOf(read.size), input.sizeUnit, kiloSize).value_or(BlockPlan{0, 0, 0});
    request.fileBytes = FileByteCount(request.plan, kiloSize);
    request.runBytes = request.fileBytes * info.GetOutputFileNames().size();
    decision.request = std::move(request);
    return decision;
}

StartDecision& Refuse(VelloxCommonInfo& info, StartDecision& decision, StartRefusalReason reason) {
    decision.refusal = StartRefusal{reason};
    RefuseNamedRun(info);
    return decision;
}

}  // namespace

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

bool HasEmptyFileName(const std::string& path) {
    return path.empty() || IsPathSeparator(path.back());
}

bool HasCreatableFileNames(const VelloxCommonInfo& info) {
    const std::vector<std::string> names = info.GetOutputFileNames();
    return std::all_of(names.begin(), names.end(), IsCreatableFileName);
}

bool PrepareOutputFiles(VelloxCommonInfo& info, const std::string& path, int32_t fileCount) {
    info.SetOutputPath(path, fileCount);
    const std::vector<std::string> names = info.GetOutputFileNames();
    const std::string directory = info.GetOutputDirectory();
    if (directory.empty() || !IsDirectoryAt(directory)) {
        return false;
    }
    for (int32_t i = 0; i < fileCount && i < static_cast<int32_t>(names.size()); ++i) {
        // A link counts as the entry it is, not as what it points to: the worker never follows one.
        if (IsNonDirectoryAt(directory + names[i])) {
            return false;
        }
    }
    return true;
}

void RefuseNamedRun(VelloxCommonInfo& info) {
    info.ClearOutputFileNames();
}

StartDecision CheckStartInput(VelloxCommonInfo& info, const StartInput& input) {
    StartDecision decision;
    const std::optional<CountAndSize> checked = CheckPathCountAndSize(input, decision);
    if (!checked) {
        return decision;
    }
    if (!PrepareOutputFiles(info, decision.trimmedPath, checked->fileCount)) {
        return Refuse(info, decision, StartRefusalReason::kFilesUnavailable);
    }
    if (!HasCreatableFileNames(info)) {
        return Refuse(info, decision, StartRefusalReason::kNameNotCreatable);
    }
    return Accept(info, decision, input, *checked);
}

StartDecision CheckExistingFilesInput(VelloxCommonInfo& info, const StartInput& input) {
    StartDecision decision;
    const std::optional<CountAndSize> checked = CheckPathCountAndSize(input, decision);
    if (!checked) {
        return decision;
    }
    info.SetOutputPath(decision.trimmedPath, checked->fileCount);
    return Accept(info, decision, input, *checked);
}

StartDecision CheckStreamStartInput(VelloxCommonInfo& info, const StartInput& input,
                                    const std::string& streamName) {
    StartDecision decision;
    const CountAndSize read = ReadCountAndSize(input, decision);
    decision.trimmedPath = streamName;
    if (read.fileCount > 1 && read.fileCount <= 10) {
        decision.refusal = StartRefusal{StartRefusalReason::kStreamTakesOneFile};
        return decision;
    }
    if (!CountAndSizeAccepted(input.sizeUnit, read, decision)) {
        return decision;
    }
    info.SetOutputPath(streamName, 1);
    return Accept(info, decision, input, read);
}

std::unique_ptr<outputFiles> AcceptOutputRun(VelloxCommonInfo& info, OutputHost& host,
                                             const OutputRequest& request, FileCreator& files) {
    assert(!host.RunInProgress());
    info.RebuildCharPool();
    host.SetInputEnabled(false);
    return std::make_unique<outputFiles>(request, info, host, files);
}

WorkerHandle StartOutputRun(VelloxCommonInfo& info, OutputHost& host, const OutputRequest& request,
                            FileCreator& files) {
    return WorkerHandle(AcceptOutputRun(info, host, request, files));
}

}  // namespace padmill
