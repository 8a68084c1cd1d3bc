#include "content/NoiseKernels.h"

#if PADMILL_HAS_AVX_NOISE

// The x86-64-v4 level: each state word of the eight lanes in one 512-bit register, the rotations
// one instruction each.

namespace padmill::noise {

namespace {

__attribute__((target("arch=x86-64-v4"))) void NoisePiecesAvx512(uint64_t seedKey, uint64_t firstPiece,
                                                                 uint8_t* out, size_t pieces) {
    PieceLanes<U64x8, 1>::Pieces(seedKey, firstPiece, out, pieces);
}

}  // namespace

extern const NoiseKernels kAvx512Noise = {"avx512", NoisePiecesAvx512};

}  // namespace padmill::noise

#endif
