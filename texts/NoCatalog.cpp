#include "Translate.h"

namespace padmill {

// The desktop program's texts in a build without Qt's catalog (PADMILL_TRANSLATIONS off, as in the
// cross builds): there is no desktop program then, and what links this library (the tests of the
// words) reads every text in Japanese, the language the texts are written in. padmill-cli speaks
// both languages in every build from its own table (BuiltinCatalog.cpp).

void LoadUserLanguage() {}

std::string Translate(const char* context, const char* source) {
    (void)context;
    return source;
}

std::string Translate(const char* context, const char* source, std::nullptr_t, uint64_t count) {
    (void)count;
    return Translate(context, source);
}

}  // namespace padmill
