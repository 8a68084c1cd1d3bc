/*
 * Holds the table of size unit spellings and matches the end of a size text against it. The flags
 * in the table say where a spelling is accepted, so the text after a number and the --unit option
 * share one list. SplitSizeUnit only cuts and matches: it does not check that the number left over
 * is readable.
 */
#include "SizeWithUnit.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "Translate.h"

namespace padmill {

namespace {

// The three flags are binaryKilo, afterNumber and unitOption, in that order. "kb" and "kib" carry
// the same SizeUnit, so binaryKilo alone tells their results apart. UnitOptionSpellings keeps the
// order of the rows, so moving one changes the order it returns.
constexpr std::array<UnitSpelling, 14> kUnitSpellings{{{"b", SizeUnit::kByte, false, true, true},
                                                       {"k", SizeUnit::kKByte, false, true, false},
                                                       {"kb", SizeUnit::kKByte, false, true, true},
                                                       {"m", SizeUnit::kMByte, false, true, false},
                                                       {"mb", SizeUnit::kMByte, false, true, true},
                                                       {"g", SizeUnit::kGByte, false, true, false},
                                                       {"gb", SizeUnit::kGByte, false, true, true},
                                                       {"kib", SizeUnit::kKByte, true, true, false},
                                                       {"mib", SizeUnit::kMByte, true, true, false},
                                                       {"gib", SizeUnit::kGByte, true, true, false},
                                                       {"byte", SizeUnit::kByte, false, false, true},
                                                       {"kbyte", SizeUnit::kKByte, false, false, true},
                                                       {"mbyte", SizeUnit::kMByte, false, false, true},
                                                       {"gbyte", SizeUnit::kGByte, false, false, true}}};

// Compares with ASCII ranges whatever the locale, so the bytes of a non-ASCII UTF-8 character
// never count as letters.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::vector<UnitSpelling> UnitOptionSpellings() {
    std::vector<UnitSpelling> spellings;
    std::copy_if(kUnitSpellings.begin(), kUnitSpellings.end(), std::back_inserter(spellings),
                 [](const UnitSpelling& spelling) { return spelling.unitOption; });
    return spellings;
}

std::string LowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lowered;
}

std::string UnreadableSizeText(const std::string& sizeText) {
    return WithArguments(Translate("padmill-cli",
                                   "サイズ「%1」を読み取れません。整数と、必要ならその後に単位（B、K、KB、M、"
                                   "MB、G、GB、KiB、MiB、GiB）を指定して下さい。"),
                         {sizeText});
}

std::string TwoUnitsText() {
    return Translate(
        "padmill-cli",
        "サイズの単位が2つ指定されています。--sizeの数値の後の単位か--unitのどちらか一方にして下さい。");
}

std::string BinaryUnitWithKilo1000Message() {
    return Translate(
        "padmill-cli",
        "KiB、MiB、GiBは1KByteを1024バイトとする単位です。--kilo 1000と一緒には指定できません。");
}

// Walks back over trailing spaces, then letters, then the spaces before them. For "10 MB " end is
// 5, begin 3 and numberEnd 2, and the result is "10 " with its inner space kept, and kMByte.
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
        // A plain "10" gives an empty spelling, "5E" gives "e", which no row has, and "10byte"
        // finds a row that is not taken after a number. All three fall through and come back
        // whole, trailing spaces included, with no unit.
        if (unit.afterNumber && !spelling.empty() && spelling == unit.text) {
            return {text.substr(0, begin), unit.unit, unit.binaryKilo};
        }
    }
    return {text, std::nullopt, false};
}

}  // namespace padmill
