#pragma once

#include <string>
#include <vector>

namespace padmill {

// The user's languages, best first, as the platform keeps them: locale names such as
// "en_GB.UTF-8", "ja_JP" or "C". One file a platform supplies it.
std::vector<std::string> UserLanguageNames();

// The languages the locale variables name, the way gettext reads them; empty when none is set.
std::vector<std::string> LocaleVariableLanguages();

}  // namespace padmill
