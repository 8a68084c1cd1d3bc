#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Velloxinfo.h"

namespace padmill {

inline constexpr const char* kMessageNoCharacter =
    "「テキストモードで使用する文字」に最低1つチェックを入れて下さい。";
inline constexpr const char* kMessageBadByteCode =
    "「バイトフォーマットコード」には0x00から0xFFまでの値を入力して下さい。";
// The byte-format edit holds at most this many characters.
inline constexpr size_t kByteFormatMaxLength = 2;

// The options as the function settings dialog shows them: plain control states.
struct FunctionSettings {
    std::array<bool, kCharTableSize> charEnabled{};  // in character-table order
    NewlineStyle newlineType = NewlineStyle::Lf;
    KiloSize kiloSize = KiloSize::Bytes1024;
    bool randomWrite = false;
    std::string byteFormatText;  // the byte-format code as typed, without the 0X prefix

    bool operator==(const FunctionSettings&) const = default;
};

// What the controls show for the stored options; the byte code as two upper-case hex digits.
FunctionSettings LoadFunctionSettings(const VelloxCommonInfo& info);

// The OK command: checks that one character is enabled, then that the byte code is hexadecimal
// text as typed, at most kByteFormatMaxLength digits; the first failing check's message is returned
// and nothing is stored. Otherwise stores every option and returns an empty text. The character
// pool is not rebuilt: the stored table takes effect at the next Start.
std::string StoreFunctionSettings(VelloxCommonInfo& info, const FunctionSettings& settings);

}  // namespace padmill
