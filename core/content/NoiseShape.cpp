#include "content/NoiseShape.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "content/Noise.h"
#include "content/NoiseKernels.h"

namespace padmill {

namespace {

uint64_t DuplicatesBefore(uint32_t duplicatePercent, uint64_t block) {
    // block < 2^55 (offsets below 2^64 over blocks of at least 512 bytes): the product fits.
    return block * duplicatePercent / 100;
}

uint32_t ChunkBytesOf(const NoiseShape& shape) {
    return std::min(shape.shares.blockBytes, kShapeChunkBytes);
}

// Writes bytes [from, from + n) of the chunk at stream offset chunkStart: the fresh bytes, then
// the fresh bytes again and again, each copy doubling what stands before it.
void FillChunkPart(const NoiseShape& shape, uint64_t chunkStart, uint32_t from, uint8_t* out, uint32_t n) {
    const uint32_t chunkBytes = ChunkBytesOf(shape);
    const uint32_t fresh = FreshBytesOfChunk(chunkBytes, shape.shares.compressiblePercent);
    if (fresh == chunkBytes) {
        FillNoise(shape.seed, chunkStart + from, out, n);
        return;
    }
    const bool whole = from == 0 && n == chunkBytes;
    alignas(64) std::array<uint8_t, kShapeChunkBytes> aside;
    uint8_t* chunk = whole ? out : aside.data();
    // A chunk of a whole piece is made whole, in place: a part of a piece would be made aside and
    // copied. The repeats then write over what follows the fresh bytes.
    FillNoise(shape.seed, chunkStart, chunk, chunkBytes == kNoisePieceBytes ? chunkBytes : fresh);
    for (uint32_t made = fresh; made < chunkBytes;) {
        const uint32_t copy = std::min(made, chunkBytes - made);
        std::memcpy(chunk + made, chunk, copy);
        made += copy;
    }
    if (!whole) {
        std::memcpy(out, chunk + from, n);
    }
}

// Writes bytes [from, from + n) of the distinct block numbered distinct.
void FillDistinctPart(const NoiseShape& shape, uint64_t distinct, uint32_t from, uint8_t* out, uint32_t n) {
    const uint32_t chunkBytes = ChunkBytesOf(shape);
    const uint64_t blockStart = distinct * shape.shares.blockBytes;
    while (n > 0) {
        const uint32_t chunk = from / chunkBytes;
        const uint32_t within = from % chunkBytes;
        const uint32_t part = std::min(n, chunkBytes - within);
        FillChunkPart(shape, blockStart + uint64_t{chunk} * chunkBytes, within, out, part);
        out += part;
        from += part;
        n -= part;
    }
}

}  // namespace

bool IsValidNoiseShares(const NoiseShares& shares) {
    return shares.compressiblePercent <= kMostShapePercent && shares.duplicatePercent <= kMostShapePercent &&
           std::has_single_bit(shares.blockBytes) && shares.blockBytes >= kLeastShapeBlock &&
           shares.blockBytes <= kMostShapeBlock;
}

bool IsDuplicateBlock(uint32_t duplicatePercent, uint64_t block) {
    return DuplicatesBefore(duplicatePercent, block + 1) > DuplicatesBefore(duplicatePercent, block);
}

uint64_t DistinctSourceOf(const NoiseShape& shape, uint64_t block) {
    const uint64_t distinctBefore = block - DuplicatesBefore(shape.shares.duplicatePercent, block);
    if (!IsDuplicateBlock(shape.shares.duplicatePercent, block)) {
        return distinctBefore;
    }
    // Block 0 is distinct, so a duplicate has at least one distinct block before it.
    const uint64_t choice = noise::Mix64(noise::Mix64(~shape.seed) + block * noise::kGolden);
    return distinctBefore - 1 - choice % std::min(distinctBefore, kDuplicateWindow);
}

uint32_t FreshBytesOfChunk(uint32_t chunkBytes, uint32_t compressiblePercent) {
    return chunkBytes - (chunkBytes * compressiblePercent + 50) / 100;
}

void FillShapedNoise(const NoiseShape& shape, uint64_t offset, uint8_t* out, size_t n) {
    while (n > 0) {
        const uint64_t block = offset / shape.shares.blockBytes;
        const auto within = static_cast<uint32_t>(offset % shape.shares.blockBytes);
        const auto part = static_cast<uint32_t>(std::min<uint64_t>(n, shape.shares.blockBytes - within));
        FillDistinctPart(shape, DistinctSourceOf(shape, block), within, out, part);
        out += part;
        offset += part;
        n -= part;
    }
}

}  // namespace padmill
