#include "BuiltinCatalog.h"

#include <cstring>

#include "UserLanguages.h"

namespace padmill {

namespace {

// A text without numerus forms has the same translation in both.
struct EnglishText {
    const char* context;
    const char* source;
    const char* one;    // for a count of 1
    const char* other;  // for every other count
};

constexpr EnglishText kEnglishTexts[] = {
#include "EnglishTexts.inc"
};

// Set once by LoadUserLanguage, before any thread asks for a text.
bool& EnglishLoaded() {
    static bool english = false;
    return english;
}

const EnglishText* FindEnglish(const char* context, const char* source) {
    for (const EnglishText& text : kEnglishTexts) {
        if (std::strcmp(text.source, source) == 0 && std::strcmp(text.context, context) == 0) {
            return &text;
        }
    }
    return nullptr;
}

// The language part of a locale name: "en" of "en_GB.UTF-8@euro".
std::string LanguageOf(const std::string& name) {
    return name.substr(0, name.find_first_of("_-.@"));
}

}  // namespace

bool EnglishComesFirst(const std::vector<std::string>& userLanguages) {
    // Languages the program lacks are passed over: "fr_FR", "en_US", "ja_JP" gives English.
    for (const std::string& name : userLanguages) {
        const std::string language = LanguageOf(name);
        if (language == "ja" || language == "en") {
            return language == "en";
        }
    }
    return false;
}

void LoadUserLanguage() {
    EnglishLoaded() = EnglishComesFirst(UserLanguageNames());
}

std::string Translate(const char* context, const char* source) {
    const EnglishText* text = EnglishLoaded() ? FindEnglish(context, source) : nullptr;
    return text ? text->other : source;
}

std::string Translate(const char* context, const char* source, std::nullptr_t, uint64_t count) {
    const EnglishText* text = EnglishLoaded() ? FindEnglish(context, source) : nullptr;
    return text ? (count == 1 ? text->one : text->other) : source;
}

}  // namespace padmill
