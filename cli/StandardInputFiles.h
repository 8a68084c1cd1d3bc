#pragma once

#include "platform/ReadableFile.h"

namespace padmill {

// Files that are read from a descriptor the program already holds (standard input, for PATH "-"):
// every file opened reads it, whatever its name. A read waits for data or for a byte on the wake
// descriptor, so that Ctrl-C ends a wait on a silent pipe; woken so, it returns 0 with no error.
// The descriptors are left open.
class StandardInputFiles : public FileOpener {
public:
    StandardInputFiles(int fd, int wakeFd) : fd(fd), wakeFd(wakeFd) {}

    std::unique_ptr<ReadableFile> Open(const std::string& path, std::error_code& error) override;

private:
    const int fd;
    const int wakeFd;
};

// The platform's reading of fd for StandardInputFiles.
std::unique_ptr<ReadableFile> ReadStandardInput(int fd, int wakeFd);

}  // namespace padmill
