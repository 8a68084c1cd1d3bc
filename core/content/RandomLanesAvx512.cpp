#include "content/RandomLanesKernels.h"

#if PADMILL_HAS_AVX512_LANES

#include <immintrin.h>

#include "content/RandomLanesVectors.h"

// The AVX-512 code of paired text: the generic lanes, their pool bytes picked by one byte
// permutation and written as CR LF by one byte expansion, which need VBMI and VBMI2 on top of the
// x86-64-v4 level.

#define PADMILL_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2")))

namespace padmill::lanes {

namespace {

using I32x16 = int32_t __attribute__((vector_size(64)));
using F32x16 = float __attribute__((vector_size(64)));

// The pool bytes of 64 values at once. v % count without a division: a float quotient is off by
// at most one, and one correction each way makes the remainder exact (values are below 2^15, well
// inside a float's precision). The pool byte is then picked from two 64-byte registers by one byte
// permutation.
struct WidePool {
    __m512i lowBytes;
    __m512i highBytes;
    int32_t count;
    float inverse;
};

[[gnu::always_inline]] PADMILL_WIDE_TARGET inline void LoadWidePool(const PoolBytes& pool, WidePool& wide) {
    wide.lowBytes = _mm512_loadu_si512(pool.bytes.data());
    wide.highBytes = _mm512_loadu_si512(pool.bytes.data() + 64);
    wide.count = static_cast<int32_t>(pool.count);
    wide.inverse = 1.0f / static_cast<float>(pool.count);
}

// The indexes are narrowed and joined in registers: joining them through memory would make the
// permutation wait for the stores.
[[gnu::always_inline]] PADMILL_WIDE_TARGET inline void WidePoolBytes(const U32x16 (&lanes)[kVectors],
                                                                     const WidePool& wide, __m512i& bytes) {
    __m128i narrowed[kVectors];
    for (uint32_t q = 0; q < kVectors; ++q) {
        const I32x16 value = reinterpret_cast<I32x16>((lanes[q] >> 16) & 0x7FFFu);
        const I32x16 quotient =
            __builtin_convertvector(__builtin_convertvector(value, F32x16) * wide.inverse, I32x16);
        I32x16 remainder = value - quotient * wide.count;
        remainder += (remainder < 0) & wide.count;
        remainder -= (remainder >= wide.count) & wide.count;
        narrowed[q] = _mm512_maskz_cvtepi32_epi8(0xFFFF, reinterpret_cast<__m512i>(remainder));
    }
    __m512i indexes = _mm512_zextsi128_si512(narrowed[0]);
    indexes = _mm512_mask_inserti32x4(indexes, 0xFFFF, indexes, narrowed[1], 1);
    indexes = _mm512_mask_inserti32x4(indexes, 0xFFFF, indexes, narrowed[2], 2);
    indexes = _mm512_mask_inserti32x4(indexes, 0xFFFF, indexes, narrowed[3], 3);
    bytes = _mm512_permutex2var_epi8(wide.lowBytes, indexes, wide.highBytes);
}

// Where each of 32 drawn bytes lands when every LF becomes CR LF. Give each drawn byte two slots,
// one for a CR (present only for an LF) and one for the byte itself; squeezing out the absent
// slots gives the output. Returns the output positions that take drawn bytes: all but the CRs.
[[gnu::always_inline]] PADMILL_WIDE_TARGET inline uint64_t PairedTargets(uint32_t lfMask) {
    const uint64_t crSlots = _pdep_u64(lfMask, 0x5555555555555555ull);
    const uint64_t presentSlots = crSlots | 0xAAAAAAAAAAAAAAAAull;
    return ~_pext_u64(crSlots, presentSlots);
}

// Writes 32 drawn bytes (the low half of drawn) with every LF as CR LF; returns the bytes written.
// Writes up to 64 bytes.
[[gnu::always_inline]] PADMILL_WIDE_TARGET inline uint32_t WritePairedHalf(uint8_t* out, const __m512i& drawn,
                                                                           uint32_t lfMask) {
    const __m512i expanded = _mm512_mask_expand_epi8(_mm512_set1_epi8(0x0D), PairedTargets(lfMask), drawn);
    _mm512_storeu_si512(out, expanded);
    return 32 + static_cast<uint32_t>(__builtin_popcount(lfMask));
}

// Writes the 64 drawn bytes with every LF as CR LF into out, which has room for 128 bytes;
// returns the bytes written.
[[gnu::always_inline]] PADMILL_WIDE_TARGET inline uint32_t WritePairedGroup(uint8_t* out,
                                                                            const __m512i& drawn) {
    const uint64_t lfMask = _mm512_cmpeq_epi8_mask(drawn, _mm512_set1_epi8(0x0A));
    const uint32_t low = WritePairedHalf(out, drawn, static_cast<uint32_t>(lfMask));
    const __m512i highHalf = _mm512_maskz_shuffle_i64x2(0xFF, drawn, drawn, 0xEE);
    return low + WritePairedHalf(out + low, highHalf, static_cast<uint32_t>(lfMask >> 32));
}

PADMILL_WIDE_TARGET uint32_t DrawPairedGroupsAvx512(uint32_t& state, uint8_t* out, uint32_t room,
                                                    const PoolBytes& pool) {
    WidePool wide;
    LoadWidePool(pool, wide);
    U32x16 lanes[kVectors];
    StartLanes(state, lanes);
    uint32_t written = 0;
    for (;;) {
        __m512i bytes;
        WidePoolBytes(lanes, wide, bytes);
        if (room - written < 2 * kLanes) {
            // A group is taken only as far as its draws fit; the state is that of the last draw
            // taken, which its lane holds. The lanes start again from there while room is left.
            uint8_t paired[2 * kLanes];
            (void)WritePairedGroup(paired, bytes);
            const uint64_t lfMask = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(0x0A));
            const PairedPart part = CopyPairedPart(out + written, paired, lfMask, room - written);
            state = lanes[(part.draws - 1) / kLanesPerVector][(part.draws - 1) % kLanesPerVector];
            written += part.bytes;
            if (room - written < 2) {
                return written;
            }
            StartLanes(state, lanes);
            continue;
        }
        written += WritePairedGroup(out + written, bytes);
        if (room - written < 2) {
            state = LastLaneState(lanes);
            return written;
        }
        AdvanceLanes(lanes);
    }
}

}  // namespace

PairedGroupsCode WidePairedGroupsAvx512() {
    const bool wide = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
    return wide ? DrawPairedGroupsAvx512 : nullptr;
}

}  // namespace padmill::lanes

#endif
