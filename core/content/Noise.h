#pragma once

#include <cstddef>
#include <cstdint>

namespace padmill {

// The endless stream of bytes of a seed that never repeats: every byte is a function of the seed and
// its offset alone, so that any part of it (a thread's block, a part a check reads again) is made
// without making what comes before it. Every instruction set level, and every processor whatever its
// byte order, gives the same bytes.
//
// The stream is cut into pieces of kNoisePieceBytes. Piece p has eight lanes of xoshiro256++, whose
// 32 state words are SplitMix64 outputs of a key of (seed, p); step t of the piece writes the eight
// lanes' outputs as bytes [64 t, 64 t + 64), lane l at 8 l, least significant byte first.
inline constexpr size_t kNoisePieceBytes = 4096;

// Writes the bytes at [offset, offset + n) of the stream of seed into out, at the active level.
// Whole pieces cost no more than their bytes; a part of a piece costs the making of the piece.
void FillNoise(uint64_t seed, uint64_t offset, uint8_t* out, size_t n);

}  // namespace padmill
