#include <windows.h>

#include <array>
#include <string_view>

#include "platform/FileSystemSpace.h"
#include "platform/WindowsText.h"

namespace padmill {

namespace {

// FAT32 (and the older FATs) hold files of up to 4 GiB - 1 byte; exFAT, NTFS and ReFS have no limit
// a run can reach.
std::optional<uint64_t> LargestFileOf(const std::wstring& fileSystemName) {
    static constexpr std::array<std::wstring_view, 3> fat{L"FAT", L"FAT16", L"FAT32"};
    for (std::wstring_view name : fat) {
        if (fileSystemName == name) {
            return (uint64_t{1} << 32) - 1;
        }
    }
    return std::nullopt;
}

}  // namespace

// GetDiskFreeSpaceExW: the bytes available to this user (quotas included); the volume's cluster
// size and file system name from its root.
FileSystemSpace AskFileSystem(const std::string& directory, std::error_code& error) {
    error.clear();
    const std::wstring path = ApiPath(directory);
    ULARGE_INTEGER available{};
    std::wstring root(path.size() + 2, L'\0');
    if (!::GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr) ||
        !::GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
        error = LastWindowsError();
        return {};
    }
    root.resize(root.find(L'\0'));
    FileSystemSpace space;
    space.availableBytes = available.QuadPart;
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (::GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
        space.blockSize = uint64_t{sectorsPerCluster} * bytesPerSector;
    }
    std::array<wchar_t, MAX_PATH + 1> fileSystemName{};
    if (::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystemName.data(),
                                static_cast<DWORD>(fileSystemName.size()))) {
        space.largestFile = LargestFileOf(fileSystemName.data());
    }
    return space;
}

}  // namespace padmill
