#pragma once

#include <string>

namespace padmill {

// A file's line in sha256sum's format, without its newline: "<hex>  <name>". A name with a
// backslash, a newline or a carriage return is written as the checksum tools write it, so that their
// -c reads it back: the line starts with a backslash and those are written \\, \n and \r. Where the
// backslash separates a path's parts (Windows) it stays as it is.
std::string ChecksumLine(const std::string& hex, const std::string& name);

}  // namespace padmill
