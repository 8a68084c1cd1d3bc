/*
 * Gives tests a directory of their own that is removed with its contents on destruction, plus
 * helpers to read, write and look for files.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace padmill::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "padmill-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    }
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;  // a test directory left behind is harmless; a throwing destructor is not
    std::filesystem::remove_all(path, ignored);
}

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

bool EntryExists(const std::string& path) {
    std::error_code error;
    // The link itself is examined, not its target, so a dangling symlink counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace padmill::test
