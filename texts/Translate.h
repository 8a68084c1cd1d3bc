#pragma once

#include <cstddef>
#include <cstdint>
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
// The text source of context for count of something, in the form the loaded language gives that
// count: the catalog's numerus forms (English has one for 1 and one for every other count). Its %1,
// %2, ... are filled by WithArguments as in any text. lupdate reads a count as the fourth argument,
// after a disambiguation, which the program has no use for.
std::string Translate(const char* context, const char* source, std::nullptr_t, uint64_t count);

// text with each %1, %2, ... replaced by the argument of that number.
std::string WithArguments(const std::string& text, std::initializer_list<std::string> arguments);

}  // namespace padmill
