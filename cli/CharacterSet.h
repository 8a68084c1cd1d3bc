#pragma once

#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "settings/Velloxinfo.h"

namespace padmill {

// Character codes chosen for text content, indexed by code.
using CharacterCodes = std::bitset<128>;

// Reads the character-set syntax of the command line: comma-separated items, each one of
//   all, tab, newline, space, comma   a named character or every character text can use;
//   X                                 a single printable ASCII character other than ',';
//   X-Y                               the printable characters from X to Y (X not above Y).
// An empty text chooses nothing. Gives nullopt for any other item.
std::optional<CharacterCodes> ParseCharacterSet(const std::string& text);

// The check boxes of the character table, in table order, that the codes choose.
std::array<bool, kCharTableSize> CharBoxesOf(const CharacterCodes& codes);

// The help text that explains the syntax.
extern const char* const kCharacterSetSyntaxHelp;

}  // namespace padmill
