#pragma once

#include <string>

#include <gtest/gtest.h>

namespace padmill::test {

// A fresh directory under the system's temporary directory, removed with everything in it when the
// object goes. Paths are built with '/', the separator the record uses.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory itself, without a trailing separator.
    const std::string& Path() const { return path; }
    // name inside the directory.
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// A test that works in its own empty directory.
class TempDirTest : public ::testing::Test {
protected:
    TempDir dir;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
// Creates (or replaces) a plain file holding content.
void WriteBytes(const std::string& path, const std::string& content);
// Makes a symbolic link at link to target (a directory link when directory); false where the system
// or the standard library makes none (Windows), for the tests to skip their link cases.
bool MakeSymbolicLink(const std::string& target, const std::string& link, bool directory = false);
// True when anything, a dangling link included, stands at path.
bool EntryExists(const std::string& path);

}  // namespace padmill::test
