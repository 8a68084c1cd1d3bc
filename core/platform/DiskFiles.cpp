#include "platform/DiskFileSystem.h"

namespace padmill {

namespace {

class DiskFileCreator : public FileCreator {
public:
    std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::error_code& error) override {
        std::unique_ptr<WritableFile> file = CreateNewDiskFile(path, error);
        // The system's answer does not say that a directory stands in the way; say so.
        if (!file && DirectoryInTheWay(path, error)) {
            error = std::make_error_code(std::errc::is_a_directory);
        }
        return file;
    }
};

}  // namespace

FileCreator& DiskFiles() {
    static DiskFileCreator creator;
    return creator;
}

}  // namespace padmill
