#pragma once

#include "platform/WritableFile.h"

namespace padmill {

// Files that are written to a descriptor the program already holds (standard output, for PATH
// "-"): every file of the run goes to it, whatever its name. A reader that has gone away fails the
// write with EPIPE (SIGPIPE must be ignored). The descriptor is left open.
class StandardOutputFiles : public FileCreator {
public:
    explicit StandardOutputFiles(int fd) : fd(fd) {}

    std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::error_code& error) override;

private:
    const int fd;
};

}  // namespace padmill
