#pragma once

#include <string>

#include "FunctionSettings.h"
#include "RunOutcome.h"
#include "StartCommand.h"
#include "StorageCheck.h"

namespace padmill {

// The words both front ends give the core's outcomes and refusals, in the loaded language.

// The closing message of a run.
std::string ClosingMessageText(RunOutcome outcome);
// The message of a refused Start.
std::string StartRefusalText(const StartRefusal& refusal);
// The message of refused function settings.
std::string SettingsRefusalText(SettingsRefusal refusal);
// What falls short: "出力先の空き容量が足りません（必要: Nバイト、空き: Mバイト）。" and/or
// "出力先のファイルシステムに作成できるファイルはNバイトまでです（1ファイル: Mバイト）。"
std::string StorageShortfallText(const StorageShortfall& shortfall);

}  // namespace padmill
