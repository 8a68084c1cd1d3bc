/*
 * Fills numbered markers in one left-to-right pass, so a marker inside an inserted argument stays
 * as it is.
 */
#include "Translate.h"

#include <vector>

namespace padmill {

std::string WithArguments(const std::string& text, std::initializer_list<std::string> arguments) {
    const std::vector<std::string> values(arguments);
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool marker = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
        // An index past the arguments means plain text: with two arguments, %2 gives index 1 and
        // %3 is copied unchanged.
        const size_t index = marker ? static_cast<size_t>(text[i + 1] - '1') : values.size();
        if (index < values.size()) {
            result += values[index];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace padmill
