#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "platform/ReadableFile.h"
#include "platform/WritableFile.h"

// What each platform's file code gives the file classes all platforms share (DiskFiles.cpp,
// DiskFilesToRead.cpp).

namespace padmill {

// Creates a new file at path for writing as FileCreator::CreateNew says; nullptr with the system's
// reason in error when it cannot.
std::unique_ptr<WritableFile> CreateNewDiskFile(const std::string& path, std::error_code& error);

// Whether what kept CreateNewDiskFile from creating a file at path (refusal) is a plain directory
// there, not a link to one.
bool DirectoryInTheWay(const std::string& path, std::error_code refusal);

// Gives the empty file open at fd size zero bytes with their blocks allocated (Linux: fallocate), as
// WritableFile::AllocateZeros says; false when the file system refused or had no room, the file
// then empty again.
bool AllocateZerosAt(int fd, uint64_t size);

// Opens an existing file for reading; nullptr with the system's reason in error when it cannot.
std::unique_ptr<ReadableFile> OpenDiskFile(const std::string& path, std::error_code& error);

}  // namespace padmill
