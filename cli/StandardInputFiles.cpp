/*
 * Clears the error and leaves the reading to the platform's ReadStandardInput.
 */
#include "StandardInputFiles.h"

namespace padmill {

std::unique_ptr<ReadableFile> StandardInputFiles::Open(const std::string& /*path*/, std::error_code& error) {
    error.clear();
    return ReadStandardInput(fd, wakeFd);
}

}  // namespace padmill
