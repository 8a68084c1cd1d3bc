#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "run/OutputHost.h"
#include "run/ProgressEstimate.h"
#include "run/RunOutcome.h"
#include "run/StartCommand.h"
#include "run/StorageCheck.h"
#include "settings/FunctionSettings.h"

namespace padmill {

// The words both front ends give the core's outcomes and refusals, in the loaded language.

// The closing message of a run.
std::string ClosingMessageText(RunOutcome outcome);
// The message of a refused Start.
std::string StartRefusalText(const StartRefusal& refusal);
// The message of refused function settings.
std::string SettingsRefusalText(SettingsRefusal refusal);
// What falls short, each figure on a line of its own: the free space and/or the largest file.
std::string StorageShortfallText(const StorageShortfall& shortfall);

// A byte count as a person reads it: "10 MiB（10,485,760 バイト）", "512 バイト".
std::string ByteSizeText(uint64_t bytes);
// The system's reason for a failed call in the loaded language: the catalog's words for the common
// ones, the system's own text for others.
std::string SystemReasonText(std::error_code error);
// Why a run failed: "<name>: <the reason>".
std::string WriteFailureText(const std::string& name, std::error_code error);
// The files a cancelled or failed run leaves, one a line after a heading, each with its size, the
// ones cut short marked and so the ones written in full whose sync or close failed; empty for none.
// nameOf names a path of the run.
std::string KeptFilesText(const std::vector<KeptFile>& files,
                          const std::function<std::string(const std::string&)>& nameOf);

// A speed: "45.6 MiB/s".
std::string SpeedText(double bytesPerSecond);
// A duration in whole seconds: "0:01:23".
std::string ClockText(double seconds);
// Beside the percentage while a run goes: time left and speed once known, and with several files
// the one being written ("2 / 3").
std::string ProgressDetailText(const std::optional<ProgressEstimate>& estimate, int32_t file,
                               int32_t fileCount);

}  // namespace padmill
