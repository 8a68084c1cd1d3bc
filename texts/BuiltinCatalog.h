#pragma once

#include <string>
#include <vector>

#include "Translate.h"

namespace padmill {

// padmill-cli's catalog: the English translations of translations/padmill_en.ts, compiled into the
// program as a table, so that its start maps no library for them.

// Whether the first of the user's languages (locale names, best first) that the program has is
// English. None of them, the C locale included, means Japanese.
bool EnglishComesFirst(const std::vector<std::string>& userLanguages);

}  // namespace padmill
