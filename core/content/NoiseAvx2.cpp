#include "content/NoiseKernels.h"

#if PADMILL_HAS_AVX_NOISE

// The x86-64-v3 level: the eight lanes of a piece in one pass, each state word in two 256-bit
// registers.

namespace padmill::noise {

namespace {

__attribute__((target("arch=x86-64-v3"))) void NoisePiecesAvx2(uint64_t seedKey, uint64_t firstPiece,
                                                               uint8_t* out, size_t pieces) {
    PieceLanes<U64x4, 2>::Pieces(seedKey, firstPiece, out, pieces);
}

}  // namespace

extern const NoiseKernels kAvx2Noise = {"avx2", NoisePiecesAvx2};

}  // namespace padmill::noise

#endif
