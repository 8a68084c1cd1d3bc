#include "platform/DiskFileSystem.h"

// Reading files is in files of their own: the desktop program, which never reads one, links none of
// it.

namespace padmill {

namespace {

class DiskFileOpener : public FileOpener {
public:
    std::unique_ptr<ReadableFile> Open(const std::string& path, std::error_code& error) override {
        return OpenDiskFile(path, error);
    }
};

}  // namespace

FileOpener& DiskFilesToRead() {
    static DiskFileOpener opener;
    return opener;
}

}  // namespace padmill
