#include "SizeWithUnit.h"

#include <array>
#include <string_view>

#include "Translate.h"

namespace padmill {

namespace {

struct UnitSpelling {
    std::string_view text;  // lower case
    SizeUnit unit;
    bool binaryKilo;
};

constexpr std::array<UnitSpelling, 10> kUnitSpellings{{{"b", SizeUnit::Byte, false},
                                                       {"k", SizeUnit::KByte, false},
                                                       {"kb", SizeUnit::KByte, false},
                                                       {"m", SizeUnit::MByte, false},
                                                       {"mb", SizeUnit::MByte, false},
                                                       {"g", SizeUnit::GByte, false},
                                                       {"gb", SizeUnit::GByte, false},
                                                       {"kib", SizeUnit::KByte, true},
                                                       {"mib", SizeUnit::MByte, true},
                                                       {"gib", SizeUnit::GByte, true}}};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string LowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

std::string UnreadableSizeMessage(const std::string& sizeText) {
    return WithArguments(Translate("padmill-cli",
                                   "サイズ「%1」を読み取れません。整数と、必要ならその後に単位（B、K、KB、M、"
                                   "MB、G、GB、KiB、MiB、GiB）を指定して下さい。"),
                         {sizeText});
}

std::string TwoUnitsMessage() {
    return Translate(
        "padmill-cli",
        "サイズの単位が2つ指定されています。--sizeの数値の後の単位か--unitのどちらか一方にして下さい。");
}

std::string BinaryUnitWithKilo1000Message() {
    return Translate(
        "padmill-cli",
        "KiB、MiB、GiBは1KByteを1024バイトとする単位です。--kilo 1000と一緒には指定できません。");
}

SizeWithUnit SplitSizeUnit(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    size_t begin = end;
    while (begin > 0 && IsLetter(text[begin - 1])) {
        --begin;
    }
    size_t numberEnd = begin;
    while (numberEnd > 0 && text[numberEnd - 1] == ' ') {
        --numberEnd;
    }
    // A unit follows the number's last digit, so the number left over never ends in a unit itself.
    if (numberEnd == 0 || text[numberEnd - 1] < '0' || text[numberEnd - 1] > '9') {
        return {text, std::nullopt, false};
    }
    const std::string spelling = LowerCase(std::string_view(text).substr(begin, end - begin));
    for (const UnitSpelling& unit : kUnitSpellings) {
        if (!spelling.empty() && spelling == unit.text) {
            return {text.substr(0, begin), unit.unit, unit.binaryKilo};
        }
    }
    return {text, std::nullopt, false};
}

}  // namespace padmill
