/*
 * Computes a file's checksum with libcrypto's EVP functions, called directly. The constructor
 * allocates and initializes the context, Add feeds it, and Hex finalizes it and turns the raw
 * bytes into text.
 */
#include "Digest.h"

#include <openssl/evp.h>

namespace padmill {

namespace {

// kNone shares the SHA-256 branch, so a valid algorithm is returned for it too.
const EVP_MD* AlgorithmOf(ChecksumKind kind) {
    switch (kind) {
        case ChecksumKind::kMd5:
            return EVP_md5();
        case ChecksumKind::kSha1:
            return EVP_sha1();
        case ChecksumKind::kSha256:
        case ChecksumKind::kNone:
            break;
    }
    return EVP_sha256();
}

}  // namespace

struct Digest::Context {
    EVP_MD_CTX* state = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(state); }
};

Digest::Digest(ChecksumKind kind) : context(std::make_unique<Context>()) {
    ready = context->state != nullptr && EVP_DigestInit_ex(context->state, AlgorithmOf(kind), nullptr) == 1;
}

Digest::~Digest() = default;

void Digest::Add(const uint8_t* data, size_t size) {
    // EVP_DigestUpdate fails only on a context that was never set up, which Ready rules out.
    (void)EVP_DigestUpdate(context->state, data, size);
}

std::string Digest::Hex() {
    // The buffer fits the longest digest; length receives the real size, such as 16 bytes for MD5,
    // which gives 32 digits.
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    (void)EVP_DigestFinal_ex(context->state, value, &length);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af".
        hex += kDigits[value[i] >> 4];
        hex += kDigits[value[i] & 0x0F];
    }
    return hex;
}

}  // namespace padmill
