#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace padmill {

// The checksums padmill-cli can print.
enum class ChecksumKind { kNone, kMd5, kSha1, kSha256 };

// Empty when checksums can be made; otherwise the line that says why not, such as
// "libcrypto.so.3: cannot open shared object file: No such file or directory". Any thread.
std::string ChecksumsUnavailableReason();

// The checksum of one file, fed with its bytes in order as they are written (the platform's library:
// OpenSSL's libcrypto, loaded with the first checksum, or Windows' CNG). Used by one thread at a time.
class Digest {
public:
    // kind is not kNone.
    explicit Digest(ChecksumKind kind);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    // False when the library could not be loaded (ChecksumsUnavailableReason says why) or could not set the
    // checksum up (out of memory); then nothing else may be called.
    bool Ready() const { return ready; }
    void Add(const uint8_t* data, size_t size);
    // The checksum of every byte added, in lower-case hexadecimal, as sha256sum prints it.
    // Called once, after the last Add.
    std::string Hex();

private:
    struct Context;
    std::unique_ptr<Context> context;
    bool ready = false;
};

}  // namespace padmill
