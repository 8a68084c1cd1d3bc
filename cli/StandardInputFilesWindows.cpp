#include "StandardInputFiles.h"

namespace padmill {

namespace {

// Standard input on Windows, where a pipe cannot be waited on together with the wake pipe: a read
// waits for data, and Ctrl+C takes effect once it returns (at the next block, or at the end of input).
class DescriptorToRead : public ReadableFile {
public:
    explicit DescriptorToRead(int fd) : fd(fd) {}

    size_t Read(uint8_t* data, size_t size, std::error_code& error) override {
        return ReadFromDescriptor(fd, data, size, error);
    }

private:
    const int fd;
};

}  // namespace

std::unique_ptr<ReadableFile> ReadStandardInput(int fd, int /*wakeFd*/) {
    return std::make_unique<DescriptorToRead>(fd);
}

}  // namespace padmill
