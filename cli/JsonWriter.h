#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace padmill {

// Writes one JSON document (RFC 8259) into a string, in the order it is called: the caller opens
// and closes what it opens, and gives a key before each value inside an object. Strings are taken
// as UTF-8; a byte that is no part of valid UTF-8 (a path of another encoding) is written as
// U+FFFD, so that the document stays valid. Used by one thread.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view text);
    void Number(uint64_t value);
    // millionths / 1000000 with six decimals, such as 1.250000: no locale's decimal comma.
    void Millionths(uint64_t millionths);
    void Bool(bool value);
    void Null();

    // The document so far, with a newline once the outermost value is closed.
    const std::string& Text() const { return text; }

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);

    std::string text;
    // Whether the value about to be written follows another at the same level.
    bool needsComma = false;
    int depth = 0;
};

// text as a JSON string, quotes included, escaped as JsonWriter writes it.
std::string JsonString(std::string_view text);

}  // namespace padmill
