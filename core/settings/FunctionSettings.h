#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/Velloxinfo.h"

namespace padmill {

// The byte-format edit holds at most this many characters.
inline constexpr size_t kByteFormatMaxLength = 2;

// The options as the function settings dialog shows them: plain control states.
struct FunctionSettings {
    std::array<bool, kCharTableSize> charEnabled{};  // in character-table order
    NewlineStyle newlineType = NewlineStyle::kLf;
    KiloSize kiloSize = KiloSize::kBytes1024;
    bool randomWrite = false;
    std::string byteFormatText;  // the byte-format code as typed, without the 0X prefix

    bool operator==(const FunctionSettings&) const = default;
};

// What the controls show for the stored options; the byte code as two upper-case hex digits.
FunctionSettings LoadFunctionSettings(const VelloxCommonInfo& info);
// The options as the program starts with them (VelloxCommonInfo::SetDefaults).
FunctionSettings DefaultFunctionSettings();

// Why the OK command refused the settings; the front ends put it into words.
enum class SettingsRefusal {
    kNoCharacter,  // no character of text content is enabled
    kBadByteCode,  // the byte code is not one or two hex digits
};

// The OK command: checks that one character is enabled, then that the byte code is hexadecimal
// text as typed, at most kByteFormatMaxLength digits; the first failing check's refusal is returned
// and nothing is stored. Otherwise stores every option and returns no refusal. The character
// pool is not rebuilt: the stored table takes effect at the next Start.
std::optional<SettingsRefusal> StoreFunctionSettings(VelloxCommonInfo& info,
                                                     const FunctionSettings& settings);

}  // namespace padmill
