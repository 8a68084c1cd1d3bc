#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "platform/ReadableFile.h"
#include "platform/WritableFile.h"

// What each platform's file code gives the file classes all platforms share (DiskFiles.cpp,
// DiskFilesToRead.cpp). error as for WritableFile's calls.

namespace padmill {

// Creates a new file at path for writing as FileCreator::CreateNew says; nullptr when it cannot.
std::unique_ptr<WritableFile> CreateNewDiskFile(const std::string& path, std::error_code& error);

// Whether what kept CreateNewDiskFile from creating a file at path (refusal) is a plain directory
// there, not a link to one. An entry the system will not tell about counts as none.
bool DirectoryInTheWay(const std::string& path, std::error_code refusal);

// Opens an existing file for reading; nullptr when it cannot.
std::unique_ptr<ReadableFile> OpenDiskFile(const std::string& path, std::error_code& error);

// What a POSIX system's file code asks of the system's own file (…Linux.cpp), where POSIX has no
// call for it.

// Gives the empty file open at fd size zero bytes with their blocks allocated (Linux: fallocate), as
// WritableFile::AllocateZeros says; false when the file system refused or had no room, the file
// then empty again.
bool AllocateZerosAt(int fd, uint64_t size, std::error_code& error);

// Turns reading and writing around the page cache on or off for the descriptor (Linux: O_DIRECT),
// as WritableFile::SetDirect says; false when the file system refuses.
bool SetDescriptorDirect(int fd, bool on, std::error_code& error);

}  // namespace padmill
