/*
 * Carries the options between the record and a plain settings value, so editing that value leaves
 * the record alone until it is stored. Storing runs both checks before the first write, which is
 * why a refusal leaves the record unchanged.
 */
#include "settings/FunctionSettings.h"

#include <algorithm>

#include "settings/TextHelpers.h"

namespace padmill {

FunctionSettings DefaultFunctionSettings() {
    // The temporary record's constructor has already set the defaults, so they need no second list
    // here. Its byte code is 0, which makes the text "00".
    return LoadFunctionSettings(VelloxCommonInfo());
}

FunctionSettings LoadFunctionSettings(const VelloxCommonInfo& info) {
    FunctionSettings settings;
    const CharTable& table = info.GetCharTable();
    for (int i = 0; i < kCharTableSize; ++i) {
        settings.charEnabled[i] = table[i].enabled == 1;
    }
    settings.newlineType = info.GetNewlineType();
    settings.kiloSize = info.GetKiloSize();
    settings.randomWrite = info.GetRandomWrite();
    settings.byteFormatText = ByteToHexText(info.GetByteFormatCode(), 2);
    return settings;
}

std::optional<SettingsRefusal> StoreFunctionSettings(VelloxCommonInfo& info,
                                                     const FunctionSettings& settings) {
    if (std::none_of(settings.charEnabled.begin(), settings.charEnabled.end(), [](bool on) { return on; })) {
        return SettingsRefusal::kNoCharacter;
    }
    // The edit never holds more; a longer text would be read by its first two digits alone.
    if (settings.byteFormatText.size() > kByteFormatMaxLength || !IsHexText(settings.byteFormatText)) {
        return SettingsRefusal::kBadByteCode;
    }
    CharTable& table = info.GetCharTable();
    for (int i = 0; i < kCharTableSize; ++i) {
        table[i].enabled = settings.charEnabled[i] ? 1 : 0;
    }
    info.SetNewlineType(settings.newlineType);
    info.SetKiloSize(settings.kiloSize);
    info.SetRandomWrite(settings.randomWrite);
    // The check above has left one or two hex digits, so the fallback 0 is never used: "A" is
    // stored as 10, "1F" as 31.
    info.SetByteFormatCode(HexTextToByte(settings.byteFormatText, 0));
    return std::nullopt;
}

}  // namespace padmill
