#pragma once

#include <initializer_list>
#include <string>

namespace padmill {

// Every text the program shows is written in Japanese, in UTF-8. Translate gives it in the language
// the user's languages chose (LoadUserLanguage): from the catalog of English translations, or the
// Japanese text itself. A build without the catalog always gives the Japanese text.
//
// lupdate reads each call's literal context and text into the catalog, so both must be literals.

// Chooses the language from the user's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and loads its
// catalog. Call once, early, before any thread asks for a text.
void LoadUserLanguage();

// The text source of context in the loaded language.
std::string Translate(const char* context, const char* source);

// text with each %1, %2, ... replaced by the argument of that number.
std::string WithArguments(const std::string& text, std::initializer_list<std::string> arguments);

}  // namespace padmill
