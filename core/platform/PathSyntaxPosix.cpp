/*
 * Answers the path questions where '/' alone separates parts and a leading '/' makes a path
 * absolute.
 */
#include "platform/PathSyntax.h"

namespace padmill {

bool IsPathSeparator(char c) {
    return c == '/';
}

bool IsAbsolutePath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

bool IsCreatableFileName(const std::string& name) {
    (void)name;
    return true;
}

}  // namespace padmill
