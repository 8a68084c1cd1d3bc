#include "Translate.h"

namespace padmill {

// A build without Qt (the cross builds of the console program) has no catalog: every text stays in
// Japanese, the language the texts are written in.

void LoadUserLanguage() {}

std::string Translate(const char* context, const char* source) {
    (void)context;
    return source;
}

}  // namespace padmill
