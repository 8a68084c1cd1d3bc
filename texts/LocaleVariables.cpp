#include <algorithm>
#include <cstdlib>

#include "UserLanguages.h"

namespace padmill {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

// LANGUAGE, a list separated by colons, comes first whatever the locale; without it, the locale of
// messages: LC_ALL, else LC_MESSAGES, else LANG.
std::vector<std::string> LocaleVariableLanguages() {
    std::vector<std::string> names;
    const std::string languages = Variable("LANGUAGE");
    size_t begin = 0;
    while (begin < languages.size()) {
        const size_t end = std::min(languages.find(':', begin), languages.size());
        if (end > begin) {
            names.push_back(languages.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    if (!names.empty()) {
        return names;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = Variable(variable);
        if (!value.empty()) {
            return {value};
        }
    }
    return names;
}

}  // namespace padmill
