/*
 * Gives tests a directory of their own on the real disk and small helpers for files and links in
 * it. The constructor creates the directory and the destructor removes it with its contents, so
 * files are usable only while the TempDir lives. Paths are passed as UTF-8 text and converted at
 * each file system call.
 */
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/PathSyntax.h"

namespace padmill::test {

TempDir::TempDir() {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    std::random_device seed;
    std::mt19937 random(seed());
    // create_directory says whether it made the directory: a name another test took is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("padmill-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            path = Utf8Text(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory in " + Utf8Text(base));
}

TempDir::~TempDir() {
    std::error_code ignored;  // a test directory left behind is harmless; a throwing destructor is not
    std::filesystem::remove_all(Utf8Path(path), ignored);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the bytes can be read back
    // once the function returns.
    std::ofstream(Utf8Path(path), std::ios::binary) << content;
}

bool MakeSymbolicLink(const std::string& target, const std::string& link, bool directory) {
    std::error_code error;
    // Windows has separate link types for files and directories, so the caller has to say which
    // one the target is.
    if (directory) {
        std::filesystem::create_directory_symlink(Utf8Path(target), Utf8Path(link), error);
    } else {
        std::filesystem::create_symlink(Utf8Path(target), Utf8Path(link), error);
    }
    return !error;
}

bool EntryExists(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself and does not follow it, so a link whose target is
    // gone still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(Utf8Path(path), error));
}

}  // namespace padmill::test
