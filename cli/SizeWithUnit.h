#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Choices.h"

namespace padmill {

// "サイズの単位が2つ指定されています。…": a unit after the size number and --unit as well.
std::string TwoUnitsText();
// "KiB、MiB、GiBは1KByteを1024バイトとする単位です。…": a binary unit with --kilo 1000.
std::string BinaryUnitWithKilo1000Message();

// "サイズ「TEXT」を読み取れません。…": a size text that is no number, or has an unknown unit.
std::string UnreadableSizeText(const std::string& sizeText);

// The text with A to Z in lower case: the command line takes its words in any case.
std::string LowerCase(std::string_view text);

// A spelling of a size unit, in lower case: written right after the size number, given to --unit,
// or both.
struct UnitSpelling {
    std::string_view text;
    SizeUnit unit;
    bool binaryKilo;   // KiB, MiB or GiB: a KByte of 1024 bytes
    bool afterNumber;  // taken right after the size number
    bool unitOption;   // taken by --unit
};

// The spellings --unit takes, in the order its help names them.
std::vector<UnitSpelling> UnitOptionSpellings();

// A size as the command line takes it: the number, and the unit written right after it.
struct SizeWithUnit {
    std::string number;
    std::optional<SizeUnit> unit;  // when a unit was written
    bool binaryKilo = false;       // KiB, MiB or GiB: a KByte of 1024 bytes
};

// Splits a unit off the end of text: B, K, KB, M, MB, G, GB, KiB, MiB or GiB in any case, right
// after a digit or after spaces that follow one. Letters that are no unit stay with the number (a bare
// exponent "5E" stays a number, as the window reads it).
SizeWithUnit SplitSizeUnit(const std::string& text);

}  // namespace padmill
