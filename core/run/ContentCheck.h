#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "platform/ReadableFile.h"
#include "run/OutputRequest.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// How one file of a run compares with the content the run makes.
enum class FileVerdict {
    kMatches,     // every byte, and no more
    kDiffers,     // a byte differs: the first one is told
    kWrongSize,   // the bytes there match, but there are fewer or more
    kUnreadable,  // the file could not be opened or read
};

struct FileCheck {
    std::string path;  // as the record names the file: directory + name
    FileVerdict verdict = FileVerdict::kMatches;
    uint64_t offset = 0;  // kDiffers: where the first difference is, from 0
    uint8_t expected = 0;
    uint8_t found = 0;
    uint64_t bytes = 0;          // kWrongSize: the bytes the file has
    uint64_t expectedBytes = 0;  // the bytes the run makes
    std::error_code error;       // kUnreadable: the system's reason

    bool operator==(const FileCheck&) const = default;
};

// What a check tells as it goes. Called on the checking thread only.
class CheckObserver {
public:
    virtual ~CheckObserver() = default;
    // The bytes of the file being checked, in order, as they are read.
    virtual void BytesRead(const uint8_t* data, size_t size) = 0;
    // The verdict on one file, in the order of the run's files.
    virtual void FileChecked(const FileCheck& check) = 0;
    // done of total bytes of the run are checked.
    virtual void ShowProgress(uint64_t total, uint64_t done) = 0;
    // Polled between reads: true stops the check.
    virtual bool StopRequested() = 0;
};

// Reads the files of an accepted request (the names the record holds) and compares each, block
// by block, with the content the run would make from the record's settings and random source, the
// later files of a random run continuing the random stream as when they were made. The content is
// made on a thread of its own while the next block is read; a run of more than
// kLargestBufferedRun bytes is read around the page cache as it is written. A file stops being
// compared at its first difference, and is read to its end only when readWholeFiles (for a
// checksum of every byte there) or to learn how long a longer file is. Returns false when stopped.
// Every file the record names gets a verdict unless the check is stopped.
bool CheckRunContent(VelloxCommonInfo& info, const OutputRequest& request, FileOpener& files,
                     CheckObserver& observer, bool readWholeFiles);

}  // namespace padmill
