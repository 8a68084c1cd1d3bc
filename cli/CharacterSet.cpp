/*
 * Turns a comma-separated list into a set of character codes, and such a set into check-box states
 * in table order. ParseCharacterSet cuts the text at commas and unites what ReadItem makes of each
 * piece, so repeats and overlaps do no harm, while one unreadable item rejects the whole text.
 */
#include "CharacterSet.h"

#include <array>
#include <string_view>
#include <utility>

namespace padmill {

const char* const kCharacterSetSyntaxHelp =
    "comma-separated items: all, tab, newline, space, comma, a single character such as x, "
    "or a range such as a-z";

namespace {

constexpr int kTab = 9;
constexpr int kNewline = 10;
constexpr int kSpace = 32;
constexpr int kComma = ',';
constexpr char kItemSeparator = ',';

bool IsPrintable(char c) {
    // Bytes above 127 fail whether char is signed (below space) or unsigned (above '~').
    return c > ' ' && c <= '~' && c != kItemSeparator;
}

CharacterCodes AllCharacters() {
    CharacterCodes codes;
    codes.set(kTab).set(kNewline);
    for (int code = kSpace; code <= '~'; ++code) {
        codes.set(code);
    }
    return codes;
}

std::optional<CharacterCodes> NamedItem(std::string_view item) {
    static const std::array<std::pair<std::string_view, int>, 4> kNames{
        {{"tab", kTab}, {"newline", kNewline}, {"space", kSpace}, {"comma", kComma}}};
    if (item == "all") {
        return AllCharacters();
    }
    for (const auto& [name, code] : kNames) {
        if (item == name) {
            return CharacterCodes().set(code);
        }
    }
    return std::nullopt;
}

std::optional<CharacterCodes> ReadItem(std::string_view item) {
    if (item.size() == 1 && IsPrintable(item[0])) {
        return CharacterCodes().set(static_cast<unsigned char>(item[0]));
    }
    // "a-c" sets 97, 98 and 99; "c-a" falls through to the names and is refused. A range may span
    // the comma: "+-." sets 43 to 46, comma (44) included.
    if (item.size() == 3 && item[1] == '-' && IsPrintable(item[0]) && IsPrintable(item[2]) &&
        item[0] <= item[2]) {
        CharacterCodes codes;
        for (int code = item[0]; code <= item[2]; ++code) {
            codes.set(code);
        }
        return codes;
    }
    return NamedItem(item);
}

}  // namespace

std::optional<CharacterCodes> ParseCharacterSet(const std::string& text) {
    CharacterCodes codes;
    // Needed before the loop, which would refuse an empty item; so "a," is refused for its empty
    // last piece.
    if (text.empty()) {
        return codes;
    }
    std::string_view rest(text);
    for (;;) {
        const size_t end = rest.find(kItemSeparator);
        const std::optional<CharacterCodes> item = ReadItem(rest.substr(0, end));
        if (!item) {
            return std::nullopt;
        }
        codes |= *item;
        if (end == std::string_view::npos) {
            return codes;
        }
        rest.remove_prefix(end + 1);
    }
}

std::array<bool, kCharTableSize> CharBoxesOf(const CharacterCodes& codes) {
    const CharTable table = DefaultCharTable();
    std::array<bool, kCharTableSize> boxes{};
    for (int i = 0; i < kCharTableSize; ++i) {
        // test() throws for a position of 128 or more, so table codes must stay below that.
        boxes[i] = codes.test(table[i].code);
    }
    return boxes;
}

}  // namespace padmill
