#include <windows.h>

#include "UserLanguages.h"

namespace padmill {

namespace {

// The language of the user's Windows display, such as "ja-JP" or "en-US".
std::string DisplayLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) {
        return {};
    }
    std::string narrow;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        narrow.push_back(static_cast<char>(*c));  // a locale name is ASCII
    }
    return narrow;
}

}  // namespace

// The locale variables come first where they are set, as on Linux (a shell from MSYS2 or Cygwin sets
// LANG); without them, the language Windows shows its user.
std::vector<std::string> UserLanguageNames() {
    std::vector<std::string> names = LocaleVariableLanguages();
    if (!names.empty()) {
        return names;
    }
    const std::string display = DisplayLanguage();
    if (display.empty()) {
        return {};
    }
    return {display};
}

}  // namespace padmill
