/*
 * Builds a JSON text by appending to one string, tracking commas with a single flag instead of a
 * stack. Keys and values pass through BeforeValue, while Open, Close and Key set the flag for
 * whatever comes next. JsonString makes every string valid UTF-8 and escapes it. The caller pairs
 * each Begin with its End and writes a Key before each value of an object.
 */
#include "JsonWriter.h"

#include <cstdio>

namespace padmill {

namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0 when it is none: overlong
// forms, surrogates and code points beyond U+10FFFF are not valid.
size_t Utf8SequenceLength(std::string_view text) {
    // Byte 0 is read at once, so text must not be empty; the loop in JsonString sees to that.
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop below reads the continuation bytes, as a sequence may be cut off at
    // the end of the text.
    if (text.size() < length) {
        return 0;
    }
    // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, which leaves 3; the
    // loop then makes (3 << 6) | 0x29 = 0xE9.
    uint32_t code = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The lowest value catches overlong forms that the lead byte lets through: E0 80 80 decodes to
    // 0, below 0x800.
    return code >= lowest && code <= 0x10FFFF && !surrogate ? length : 0;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
        out += escape;
    } else {
        out += c;
    }
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD in place of the byte
            // Only one byte is skipped, so valid text right after a bad byte is kept: C3 followed
            // by "A" gives U+FFFD and "A".
            text.remove_prefix(1);
        } else if (length == 1) {
            AppendEscaped(out, text.front());
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out + "\"";
}

void JsonWriter::BeforeValue() {
    if (needsComma) {
        text += ',';
    }
    needsComma = true;
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    text += bracket;
    // The first member follows the bracket without a comma.
    needsComma = false;
    ++depth;
}

void JsonWriter::Close(char bracket) {
    text += bracket;
    // The closed object or array is itself a value, so a sibling after it needs a comma, even if
    // it was empty.
    needsComma = true;
    // Only the outermost bracket ends the line.
    if (--depth == 0) {
        text += '\n';
    }
}

void JsonWriter::BeginObject() {
    Open('{');
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::BeginArray() {
    Open('[');
}

void JsonWriter::EndArray() {
    Close(']');
}

// The value that follows belongs to the key: no comma between them.
void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    text += JsonString(key);
    text += ':';
    needsComma = false;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    text += JsonString(value);
}

void JsonWriter::Number(uint64_t value) {
    BeforeValue();
    text += std::to_string(value);
}

void JsonWriter::Millionths(uint64_t millionths) {
    BeforeValue();
    // Adding 1000000 keeps the leading zeros, and substr drops the added 1: 42 becomes 1000042,
    // then "000042", and the result is 0.000042.
    const std::string fraction = std::to_string(1000000 + millionths % 1000000).substr(1);
    text += std::to_string(millionths / 1000000) + "." + fraction;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    text += "null";
}

}  // namespace padmill
