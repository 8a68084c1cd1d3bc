#pragma once

#include <cstddef>
#include <cstdint>

namespace padmill {

// The shares a run chooses for its noise.
struct NoiseShares {
    // 0 to 99: the share of each chunk that repeats the chunk's own fresh bytes.
    uint32_t compressiblePercent = 0;
    // 0 to 99: the share of the blocks that copy an earlier distinct block.
    uint32_t duplicatePercent = 0;
    // A power of two from kLeastShapeBlock to kMostShapeBlock: the grid of the duplicates.
    uint32_t blockBytes = 4096;

    bool operator==(const NoiseShares&) const = default;
};

// Noise with a chosen share that a general compressor removes and a chosen share of blocks that are
// copies of earlier ones, still a function of (shape, offset) alone.
struct NoiseShape {
    uint64_t seed = 0;
    NoiseShares shares;
};

inline constexpr uint32_t kLeastShapeBlock = 512;
inline constexpr uint32_t kMostShapeBlock = 1u << 20;
inline constexpr uint32_t kMostShapePercent = 99;

// The layout, exact by construction:
// - Block i of the grid is a duplicate where floor((i + 1) P / 100) > floor(i P / 100) for the
//   duplicate share P: the first n blocks hold exactly floor(n P / 100) duplicates, block 0 none.
// - The distinct blocks are numbered in order; distinct block k is made from the stream at offset
//   k * blockBytes. A duplicate copies one of the last kDuplicateWindow distinct blocks before it, chosen
//   by a hash of (seed, i).
// - Each block is cut into chunks of min(blockBytes, kShapeChunkBytes). A chunk of compressible share
//   C holds F = chunk - round(chunk C / 100) fresh bytes from the stream at the chunk's own offset, and
//   then repeats them: byte j of the chunk is fresh byte j mod F. The repeats stand within 4 KiB of
//   their source, inside every compressor's window, and are one back-reference each.
// With both shares 0 the shaped noise is the plain noise of FillNoise.
inline constexpr uint32_t kShapeChunkBytes = 4096;
inline constexpr uint64_t kDuplicateWindow = 1024;

// True where the shares are in their ranges.
bool IsValidNoiseShares(const NoiseShares& shares);

// Block i of the grid is a duplicate of an earlier block.
bool IsDuplicateBlock(uint32_t duplicatePercent, uint64_t block);

// The number of the distinct block whose bytes block i holds.
uint64_t DistinctSourceOf(const NoiseShape& shape, uint64_t block);

// The fresh bytes of a chunk of chunkBytes at a compressible share.
uint32_t FreshBytesOfChunk(uint32_t chunkBytes, uint32_t compressiblePercent);

// Writes the bytes at [offset, offset + n) of the shaped stream into out. shape must be valid.
void FillShapedNoise(const NoiseShape& shape, uint64_t offset, uint8_t* out, size_t n);

}  // namespace padmill
