/*
 * Takes the user's languages from the locale variables alone.
 */
#include "UserLanguages.h"

namespace padmill {

std::vector<std::string> UserLanguageNames() {
    return LocaleVariableLanguages();
}

}  // namespace padmill
