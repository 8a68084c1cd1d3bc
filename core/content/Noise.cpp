#include "content/Noise.h"

#include <algorithm>
#include <array>

#include "content/IsaLevel.h"
#include "content/NoiseKernels.h"

namespace padmill {

// The portable set is the generic vectors in four lanes at a time: SSE2 on x86-64, NEON on aarch64,
// plain words where the build has no vectors. The active level (see IsaLevel.h) picks a set once per
// process, as for the random lanes.
namespace noise {

namespace {

void NoisePiecesPortable(uint64_t seedKey, uint64_t firstPiece, uint8_t* out, size_t pieces) {
    PieceLanes<U64x2, 2>::Pieces(seedKey, firstPiece, out, pieces);
}

const NoiseKernels kPortableNoise = {"portable", NoisePiecesPortable};

std::vector<NoiseKernels> NoiseKernelsOf(IsaLevel best) {
    std::vector<NoiseKernels> sets = {kPortableNoise};
#if PADMILL_HAS_AVX_NOISE
    if (best >= IsaLevel::kAvx2) {
        sets.push_back(kAvx2Noise);
    }
    if (best >= IsaLevel::kAvx512) {
        sets.push_back(kAvx512Noise);
    }
#else
    (void)best;
#endif
    return sets;
}

}  // namespace

std::vector<NoiseKernels> ProcessorNoiseKernels() {
    return NoiseKernelsOf(ProcessorIsaLevel());
}

const NoiseKernels& ActiveNoiseKernels() {
    static const NoiseKernels active = NoiseKernelsOf(ActiveIsaLevel()).back();
    return active;
}

// Whole pieces are written in place; a piece cut by either end of the range is made aside and its
// part copied.
void FillNoiseWith(const NoiseKernels& kernels, uint64_t seed, uint64_t offset, uint8_t* out, size_t n) {
    const uint64_t seedKey = SeedKey(seed);
    while (n > 0) {
        const uint64_t piece = offset / kNoisePieceBytes;
        const size_t within = offset % kNoisePieceBytes;
        if (within == 0 && n >= kNoisePieceBytes) {
            const size_t pieces = n / kNoisePieceBytes;
            kernels.pieces(seedKey, piece, out, pieces);
            out += pieces * kNoisePieceBytes;
            offset += pieces * kNoisePieceBytes;
            n -= pieces * kNoisePieceBytes;
            continue;
        }
        alignas(64) std::array<uint8_t, kNoisePieceBytes> whole;
        kernels.pieces(seedKey, piece, whole.data(), 1);
        const size_t part = std::min(n, kNoisePieceBytes - within);
        std::copy_n(whole.data() + within, part, out);
        out += part;
        offset += part;
        n -= part;
    }
}

}  // namespace noise

void FillNoise(uint64_t seed, uint64_t offset, uint8_t* out, size_t n) {
    noise::FillNoiseWith(noise::ActiveNoiseKernels(), seed, offset, out, n);
}

}  // namespace padmill
