#pragma once

#include <string>

namespace padmill::test {

// The SHA-256 digest of bytes, as 64 lowercase hexadecimal digits. Words are put together and
// taken apart byte by byte, so it gives the same digest on processors of either byte order.
std::string Sha256Hex(const std::string& bytes);

}  // namespace padmill::test
