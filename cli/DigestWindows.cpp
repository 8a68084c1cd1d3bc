/*
 * Computes a file's checksum with Windows' CNG. The constructor opens the algorithm, asks for its
 * digest length and creates the hash object; Add passes the data on in pieces, and Hex finishes
 * the hash into a buffer of that length and writes it as hexadecimal.
 */
#include <windows.h>
// bcrypt.h needs windows.h first.
#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "Digest.h"

namespace padmill {

namespace {

LPCWSTR AlgorithmOf(ChecksumKind kind) {
    switch (kind) {
        case ChecksumKind::kMd5:
            return BCRYPT_MD5_ALGORITHM;
        case ChecksumKind::kSha1:
            return BCRYPT_SHA1_ALGORITHM;
        case ChecksumKind::kSha256:
        case ChecksumKind::kNone:
            break;
    }
    return BCRYPT_SHA256_ALGORITHM;
}

}  // namespace

// CNG is part of every Windows the program runs on.
std::string ChecksumsUnavailableReason() {
    return {};
}

// Windows' own hashes (CNG).
struct Digest::Context {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    std::vector<UCHAR> value;
    // The hash is destroyed before the provider it was created from is closed. Either handle may
    // still be null when the constructor's setup stopped early.
    ~Context() {
        if (hash != nullptr) {
            ::BCryptDestroyHash(hash);
        }
        if (algorithm != nullptr) {
            ::BCryptCloseAlgorithmProvider(algorithm, 0);
        }
    }
};

Digest::Digest(ChecksumKind kind) : context(std::make_unique<Context>()) {
    DWORD length = 0;
    ULONG got = 0;
    // Each step needs the handle from the first one, so the chain stops at the first failure and
    // ready stays false.
    ready =
        BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&context->algorithm, AlgorithmOf(kind), nullptr, 0)) &&
        BCRYPT_SUCCESS(::BCryptGetProperty(context->algorithm, BCRYPT_HASH_LENGTH,
                                           reinterpret_cast<PUCHAR>(&length), sizeof length, &got, 0)) &&
        BCRYPT_SUCCESS(::BCryptCreateHash(context->algorithm, &context->hash, nullptr, 0, nullptr, 0, 0));
    // BCryptFinishHash expects a buffer of exactly the digest length, 32 bytes for SHA-256.
    context->value.resize(length);
}

Digest::~Digest() = default;

void Digest::Add(const uint8_t* data, size_t size) {
    // BCryptHashData takes at most 4 GiB - 1 bytes a call.
    while (size > 0) {
        // Pieces of at most 1 GiB keep the cast to ULONG lossless: 2.5 GiB goes in as 1, 1 and 0.5
        // GiB. A size of zero makes no call.
        const ULONG chunk = static_cast<ULONG>(std::min<size_t>(size, ULONG{1} << 30));
        (void)::BCryptHashData(context->hash, const_cast<PUCHAR>(data), chunk, 0);
        data += chunk;
        size -= chunk;
    }
}

std::string Digest::Hex() {
    (void)::BCryptFinishHash(context->hash, context->value.data(), static_cast<ULONG>(context->value.size()),
                             0);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (UCHAR byte : context->value) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

}  // namespace padmill
