#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/Noise.h"

// The code behind FillNoise: the same piece code in the compiler's generic vector types, built once
// for each instruction set level. The active level picks the set used.
namespace padmill::noise {

inline constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
inline constexpr uint32_t kLanes = 8;
inline constexpr uint32_t kStateWords = 4;
inline constexpr size_t kStepBytes = kLanes * sizeof(uint64_t);
inline constexpr size_t kPieceSteps = kNoisePieceBytes / kStepBytes;

// SplitMix64's output function: a bijection of 64-bit values that mixes every bit into every other.
constexpr uint64_t Mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The key every piece of a seed's stream is made from, computed once per call.
constexpr uint64_t SeedKey(uint64_t seed) {
    return Mix64(seed);
}

// Word w of lane l of piece p: the SplitMix64 stream of the piece's own key.
constexpr uint64_t PieceKey(uint64_t seedKey, uint64_t piece) {
    return Mix64(seedKey + piece * kGolden);
}
constexpr uint64_t LaneWord(uint64_t pieceKey, uint32_t lane, uint32_t word) {
    return Mix64(pieceKey + (kStateWords * lane + word + 1) * kGolden);
}

// Writes pieces whole pieces from firstPiece on.
using NoisePiecesCode = void (*)(uint64_t seedKey, uint64_t firstPiece, uint8_t* out, size_t pieces);

struct NoiseKernels {
    const char* name;
    NoisePiecesCode pieces;
};

// Every set this processor runs, the plainest first, whatever the active level.
std::vector<NoiseKernels> ProcessorNoiseKernels();
// The set the active level picks.
const NoiseKernels& ActiveNoiseKernels();

// FillNoise with a given set.
void FillNoiseWith(const NoiseKernels& kernels, uint64_t seed, uint64_t offset, uint8_t* out, size_t n);

using U64x2 = uint64_t __attribute__((vector_size(16)));
using U64x4 = uint64_t __attribute__((vector_size(32)));
using U64x8 = uint64_t __attribute__((vector_size(64)));

// Lanes in Group registers of the level's own width (U64x2, U64x4 or U64x8), as many passes over a
// piece as it takes to step all eight: the baseline's 16 registers hold the state of four lanes, not of
// eight. Always inlined, so that each level's file builds it with its own instructions and no vector
// wider than the baseline crosses a call; vectors are passed by reference for the same reason.
template <typename Vector, uint32_t Group>
struct PieceLanes {
    static constexpr uint32_t kWidth = sizeof(Vector) / sizeof(uint64_t);
    static constexpr uint32_t kPassLanes = kWidth * Group;
    static_assert(kLanes % kPassLanes == 0);

    [[gnu::always_inline]] static inline void RotateLeft(Vector& x, int k) { x = (x << k) | (x >> (64 - k)); }

    [[gnu::always_inline]] static inline void StoreLittleEndian(uint8_t* to, Vector& words) {
        if constexpr (std::endian::native == std::endian::big) {
            for (uint32_t i = 0; i < kWidth; ++i) {
                words[i] = __builtin_bswap64(words[i]);
            }
        }
        std::memcpy(to, &words, sizeof words);
    }

    [[gnu::always_inline]] static inline void Pass(uint64_t pieceKey, uint32_t firstLane, uint8_t* out) {
        Vector s[kStateWords][Group];
        for (uint32_t w = 0; w < kStateWords; ++w) {
            uint64_t words[kPassLanes];
            for (uint32_t i = 0; i < kPassLanes; ++i) {
                words[i] = LaneWord(pieceKey, firstLane + i, w);
            }
            std::memcpy(s[w], words, sizeof words);
        }
        uint8_t* to = out + firstLane * sizeof(uint64_t);
        for (size_t step = 0; step < kPieceSteps; ++step, to += kStepBytes) {
#pragma GCC unroll 4
            for (uint32_t g = 0; g < Group; ++g) {
                Vector output = s[0][g] + s[3][g];
                RotateLeft(output, 23);
                output += s[0][g];
                StoreLittleEndian(to + g * sizeof(Vector), output);
                const Vector t = s[1][g] << 17;
                s[2][g] ^= s[0][g];
                s[3][g] ^= s[1][g];
                s[1][g] ^= s[2][g];
                s[0][g] ^= s[3][g];
                s[2][g] ^= t;
                RotateLeft(s[3][g], 45);
            }
        }
    }

    [[gnu::always_inline]] static inline void Pieces(uint64_t seedKey, uint64_t firstPiece, uint8_t* out,
                                                     size_t pieces) {
        for (size_t p = 0; p < pieces; ++p) {
            const uint64_t pieceKey = PieceKey(seedKey, firstPiece + p);
            for (uint32_t lane = 0; lane < kLanes; lane += kPassLanes) {
                Pass(pieceKey, lane, out + p * kNoisePieceBytes);
            }
        }
    }
};

// Each level's file defines its set; the portable set is in Noise.cpp.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PADMILL_HAS_AVX_NOISE 1
extern const NoiseKernels kAvx2Noise;
extern const NoiseKernels kAvx512Noise;
#else
#define PADMILL_HAS_AVX_NOISE 0
#endif

}  // namespace padmill::noise
