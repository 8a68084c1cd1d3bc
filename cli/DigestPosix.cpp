/*
 * Computes a file's checksum through the function pointers that Crypto supplies, so OpenSSL is not
 * called by name here. The constructor needs the loaded library and sets ready only when the
 * context is initialized; Add and Hex then use the same table through the context.
 */
#include "Digest.h"

#include "CryptoLibrary.h"

namespace padmill {

namespace {

const EVP_MD* AlgorithmOf(const CryptoFunctions& crypto, ChecksumKind kind) {
    switch (kind) {
        case ChecksumKind::kMd5:
            return crypto.md5();
        case ChecksumKind::kSha1:
            return crypto.sha1();
        case ChecksumKind::kSha256:
        case ChecksumKind::kNone:
            break;
    }
    return crypto.sha256();
}

}  // namespace

std::string ChecksumsUnavailableReason() {
    return Crypto() == nullptr ? CryptoLoadError() : std::string();
}

struct Digest::Context {
    explicit Context(const CryptoFunctions& crypto) : crypto(crypto), state(crypto.newContext()) {}
    ~Context() { crypto.freeContext(state); }

    // The reference stays valid because the table lives in a static object that is never reloaded.
    const CryptoFunctions& crypto;
    EVP_MD_CTX* state;
};

Digest::Digest(ChecksumKind kind) {
    const CryptoFunctions* crypto = Crypto();
    if (crypto == nullptr) {
        // Leaves context null and ready false, which is why Add and Hex must not follow: both
        // dereference context.
        return;
    }
    context = std::make_unique<Context>(*crypto);
    ready =
        context->state != nullptr && crypto->init(context->state, AlgorithmOf(*crypto, kind), nullptr) == 1;
}

Digest::~Digest() = default;

void Digest::Add(const uint8_t* data, size_t size) {
    // EVP_DigestUpdate fails only on a context that was never set up, which Ready rules out.
    (void)context->crypto.update(context->state, data, size);
}

std::string Digest::Hex() {
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    (void)context->crypto.final(context->state, value, &length);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte gives two digits, high half first, so 0x0A becomes "0a" and keeps its leading
        // zero.
        hex += kDigits[value[i] >> 4];
        hex += kDigits[value[i] & 0x0F];
    }
    return hex;
}

}  // namespace padmill
