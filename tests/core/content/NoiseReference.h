#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace padmill {

// The noise and its shaping in their plainest form, one byte at a time from the definitions in
// content/Noise.h and content/NoiseShape.h, kept beside the tests as the yardstick for the fast code.
// Bytes are taken from words by shifts, so that they read the same on either byte order.
class NoiseReference {
public:
    explicit NoiseReference(uint64_t seed) : seed(seed) {}

    // The bytes at [offset, offset + n) of the stream.
    std::vector<uint8_t> Bytes(uint64_t offset, uint64_t n) const;

    // The bytes of the stream shaped as FillShapedNoise shapes it, one chunk at a time.
    std::vector<uint8_t> ShapedBytes(uint32_t compressiblePercent, uint32_t duplicatePercent,
                                     uint32_t blockBytes, uint64_t offset, uint64_t n) const;

private:
    // The 4096 bytes of piece p; the last piece made is kept for the next byte.
    const std::vector<uint8_t>& Piece(uint64_t piece) const;

    uint64_t seed;
    mutable uint64_t keptPiece = ~uint64_t{0};
    mutable std::vector<uint8_t> keptBytes;
};

// A 64-bit hash of n bytes (a multiple of 32) that tells blocks apart.
uint64_t HashOfBytes(const uint8_t* bytes, size_t n);

}  // namespace padmill
