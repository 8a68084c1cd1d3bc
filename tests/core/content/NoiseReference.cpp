/*
 * Computes the expected noise with plain scalar code. The seed and a piece number give a key, the
 * key gives the states of eight generators, and their interleaved outputs fill the piece. Bytes
 * cuts ranges out of such pieces, and ShapedBytes maps each shaped position back to one stream
 * byte that it reads through Bytes. The const methods share and replace the kept piece, so one
 * object must not serve two threads at once.
 */
#include "content/NoiseReference.h"

#include <algorithm>
#include <cstring>

namespace padmill {

namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kPieceBytes = 4096;

uint64_t SplitMixOutput(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// One lane of xoshiro256++.
struct Xoshiro {
    uint64_t s[4];

    uint64_t Next() {
        const uint64_t result = Rotl(s[0] + s[3], 23) + s[0];
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

}  // namespace

const std::vector<uint8_t>& NoiseReference::Piece(uint64_t piece) const {
    if (piece == keptPiece) {
        return keptBytes;
    }
    const uint64_t pieceKey = SplitMixOutput(SplitMixOutput(seed) + piece * kGolden);
    Xoshiro lanes[8];
    for (uint64_t lane = 0; lane < 8; ++lane) {
        for (uint64_t word = 0; word < 4; ++word) {
            // The counters run from 1 to 32, one for each state word. SplitMixOutput is
            // one-to-one, so the 32 words differ and no lane starts all zero, a state xoshiro
            // never leaves.
            lanes[lane].s[word] = SplitMixOutput(pieceKey + (4 * lane + word + 1) * kGolden);
        }
    }
    keptBytes.clear();
    while (keptBytes.size() < kPieceBytes) {
        for (Xoshiro& lane : lanes) {
            const uint64_t value = lane.Next();
            for (int b = 0; b < 8; ++b) {
                keptBytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
            }
        }
    }
    keptPiece = piece;
    return keptBytes;
}

std::vector<uint8_t> NoiseReference::Bytes(uint64_t offset, uint64_t n) const {
    std::vector<uint8_t> bytes;
    for (uint64_t at = offset; at < offset + n;) {
        const std::vector<uint8_t>& piece = Piece(at / kPieceBytes);
        // Offset 4090 with n = 10 takes 6 bytes of piece 0, then 4 of piece 1.
        const uint64_t end = std::min(offset + n, (at / kPieceBytes + 1) * kPieceBytes);
        bytes.insert(bytes.end(), piece.begin() + static_cast<long>(at % kPieceBytes),
                     piece.begin() + static_cast<long>(end - at / kPieceBytes * kPieceBytes));
        at = end;
    }
    return bytes;
}

std::vector<uint8_t> NoiseReference::ShapedBytes(uint32_t compressiblePercent, uint32_t duplicatePercent,
                                                 uint32_t blockBytes, uint64_t offset, uint64_t n) const {
    const uint64_t chunkBytes = std::min<uint64_t>(blockBytes, 4096);
    // Rounded to the nearest byte: 4096 at 10% drops 410 and keeps 3686. The percentage must stay
    // below 100, or fresh is 0 and the modulo below divides by zero.
    const uint64_t fresh = chunkBytes - (chunkBytes * compressiblePercent + 50) / 100;
    std::vector<uint8_t> bytes;
    for (uint64_t at = offset; at < offset + n; ++at) {
        const uint64_t block = at / blockBytes;
        // Duplicates among the first i blocks: floor(i P / 100).
        const uint64_t duplicatesBefore = block * duplicatePercent / 100;
        const uint64_t distinctBefore = block - duplicatesBefore;
        uint64_t distinct = distinctBefore;
        // A block is a duplicate where the floor steps up: at 25%, block 3 takes it from 0 to 1.
        // Three distinct blocks precede it, so it copies one of 0 to 2.
        if ((block + 1) * duplicatePercent / 100 > duplicatesBefore) {
            const uint64_t choice = SplitMixOutput(SplitMixOutput(~seed) + block * kGolden);
            distinct = distinctBefore - 1 - choice % std::min<uint64_t>(distinctBefore, 1024);
        }
        const uint64_t within = at % blockBytes;
        const uint64_t chunkStart = distinct * blockBytes + within / chunkBytes * chunkBytes;
        bytes.push_back(Bytes(chunkStart + within % chunkBytes % fresh, 1)[0]);
    }
    return bytes;
}

uint64_t HashOfBytes(const uint8_t* bytes, size_t n) {
    uint64_t sums[4] = {1, 2, 3, 4};
    for (size_t at = 0; at < n; at += 32) {
        for (size_t k = 0; k < 4; ++k) {
            uint64_t word;
            // Words are read in the host's byte order, so hashes compare only between machines of
            // the same order.
            std::memcpy(&word, bytes + at + 8 * k, sizeof word);
            sums[k] = SplitMixOutput(sums[k] ^ word);
        }
    }
    return SplitMixOutput(sums[0] ^
                          SplitMixOutput(sums[1] ^ SplitMixOutput(sums[2] ^ SplitMixOutput(sums[3]))));
}

}  // namespace padmill
