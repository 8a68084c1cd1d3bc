#include "content/RandomLanes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "content/IsaLevel.h"
#include "content/RandomLanesKernels.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace padmill {

// The values are computed in 64 lanes, four vectors of 16 states side by side, each lane jumping
// 64 steps at once: the multiplications no longer wait on each other and fill whole vectors. The
// vector types are the compiler's generic ones; on x86-64 the same code is also built for the AVX2
// and AVX-512 levels, and the active level (see IsaLevel.h) picks one once per process. The
// compiler's own clones would pick by the processor alone, which would leave no way to run the
// plainer code on a processor that has the wider one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PADMILL_HAS_X86_LEVELS 1
#define PADMILL_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi2")))
#else
#define PADMILL_HAS_X86_LEVELS 0
#endif

namespace {

using U32x16 = uint32_t __attribute__((vector_size(64)));
using U8x16 = uint8_t __attribute__((vector_size(16)));

constexpr uint32_t kVectors = 4;
constexpr uint32_t kLanesPerVector = 16;
constexpr uint32_t kLanes = kVectors * kLanesPerVector;
constexpr lcg::Jump kLaneJump = lcg::Steps(kLanes);
// Lane j starts j + 1 steps ahead of the state.
constexpr std::array<lcg::Jump, kLanes> kLaneStart = [] {
    std::array<lcg::Jump, kLanes> starts{};
    for (uint32_t j = 0; j < kLanes; ++j) {
        starts[j] = lcg::Steps(j + 1);
    }
    return starts;
}();

// The same jumps in two arrays, to be loaded as vectors.
template <typename Field>
constexpr std::array<uint32_t, kLanes> LaneStartColumn(Field field) {
    std::array<uint32_t, kLanes> column{};
    for (uint32_t j = 0; j < kLanes; ++j) {
        column[j] = kLaneStart[j].*field;
    }
    return column;
}
alignas(64) constexpr std::array<uint32_t, kLanes> kLaneStartMultipliers =
    LaneStartColumn(&lcg::Jump::multiplier);
alignas(64) constexpr std::array<uint32_t, kLanes> kLaneStartIncrements =
    LaneStartColumn(&lcg::Jump::increment);

// The lanes are passed by reference and always inlined: vectors wider than the baseline must not
// cross a call.
[[gnu::always_inline]] inline void StartLanes(uint32_t state, U32x16 (&lanes)[kVectors]) {
    for (uint32_t q = 0; q < kVectors; ++q) {
        U32x16 multipliers;
        U32x16 increments;
        std::memcpy(&multipliers, kLaneStartMultipliers.data() + q * kLanesPerVector, sizeof multipliers);
        std::memcpy(&increments, kLaneStartIncrements.data() + q * kLanesPerVector, sizeof increments);
        lanes[q] = multipliers * state + increments;
    }
}

[[gnu::always_inline]] inline void AdvanceLanes(U32x16 (&lanes)[kVectors]) {
    for (U32x16& lane : lanes) {
        lane = lane * kLaneJump.multiplier + kLaneJump.increment;
    }
}

[[gnu::always_inline]] inline uint32_t LastLaneState(const U32x16 (&lanes)[kVectors]) {
    return lanes[kVectors - 1][kLanesPerVector - 1];
}

[[gnu::always_inline]] inline void DrawLowByteGroupsCode(uint32_t& state, uint8_t* out, uint32_t groups) {
    U32x16 lanes[kVectors];
    StartLanes(state, lanes);
    for (uint32_t group = 0;; ++group) {
        for (uint32_t q = 0; q < kVectors; ++q) {
            const U8x16 bytes = __builtin_convertvector(lanes[q] >> 16, U8x16);
            std::memcpy(out + group * kLanes + q * kLanesPerVector, &bytes, sizeof bytes);
        }
        if (group + 1 == groups) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

void DrawLowByteGroupsPortable(uint32_t& state, uint8_t* out, uint32_t groups) {
    DrawLowByteGroupsCode(state, out, groups);
}

#if PADMILL_HAS_X86_LEVELS
__attribute__((target("arch=x86-64-v4"))) void DrawLowByteGroupsAvx512(uint32_t& state, uint8_t* out,
                                                                       uint32_t groups) {
    DrawLowByteGroupsCode(state, out, groups);
}
#endif

constexpr lcg::Jump Compose(lcg::Jump first, lcg::Jump second) {
    return {second.multiplier * first.multiplier, second.multiplier * first.increment + second.increment};
}

// Steps(2^k) for every bit of a count.
constexpr std::array<lcg::Jump, 32> kPowerJumps = [] {
    std::array<lcg::Jump, 32> powers{};
    powers[0] = lcg::Steps(1);
    for (uint32_t k = 1; k < powers.size(); ++k) {
        powers[k] = Compose(powers[k - 1], powers[k - 1]);
    }
    return powers;
}();

}  // namespace

void SetPoolBytes(PoolBytes& pool, const uint8_t* bytes, uint32_t count) {
    pool.count = count;
    pool.bytes.fill(0);
    std::memcpy(pool.bytes.data(), bytes, count);
    for (uint32_t value = 0; value < pool.byteOfValue.size(); ++value) {
        pool.byteOfValue[value] = bytes[value % count];
    }
    pool.quotientShift = 0;
    while ((1u << pool.quotientShift) < count) {
        ++pool.quotientShift;
    }
    pool.quotientMultiplier = ((1u << (15 + pool.quotientShift)) + count - 1) / count;
    pool.runCount = 0;
    for (uint32_t i = 1; i < count; ++i) {
        const auto step = static_cast<uint8_t>(bytes[i] - bytes[i - 1] - 1);
        if (step == 0) {
            continue;
        }
        if (pool.runCount < PoolBytes::kMostRuns) {
            pool.runStarts[pool.runCount] = static_cast<uint8_t>(i);
            pool.runSteps[pool.runCount] = step;
        }
        ++pool.runCount;
    }
}

namespace lanes {

uint32_t Skip(uint32_t state, uint32_t count) {
    for (uint32_t bit = 0; count != 0; ++bit, count >>= 1) {
        if ((count & 1) != 0) {
            state = kPowerJumps[bit].multiplier * state + kPowerJumps[bit].increment;
        }
    }
    return state;
}

// Several lanes in plain integers break the chain of multiplications; each value then costs one
// table look-up. The lane loops are unrolled so that the lanes stay in registers: as loops, gcc kept
// them in memory and a value took about twice the instructions on aarch64.
void DrawPoolByteGroupsPortable(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool) {
    constexpr uint32_t kScalarLanes = 16;
    constexpr lcg::Jump jump = lcg::Steps(kScalarLanes);
    const uint32_t steps = groups * (kGroupDraws / kScalarLanes);
    uint32_t lanes[kScalarLanes];
    for (uint32_t j = 0; j < kScalarLanes; ++j) {
        lanes[j] = kLaneStart[j].multiplier * state + kLaneStart[j].increment;
    }
    for (uint32_t step = 0;; ++step) {
        uint8_t* stepOut = out + step * kScalarLanes;
#pragma GCC unroll 16
        for (uint32_t j = 0; j < kScalarLanes; ++j) {
            stepOut[j] = pool.byteOfValue[lcg::ValueOf(lanes[j])];
        }
        if (step + 1 == steps) {
            break;
        }
#pragma GCC unroll 16
        for (uint32_t& lane : lanes) {
            lane = jump.multiplier * lane + jump.increment;
        }
    }
    state = lanes[kScalarLanes - 1];
}

namespace {

// Whether eight bytes hold an LF: a zero byte after the XOR.
bool HasLf(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Aull;
    return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

uint32_t ExpandPairedPortable(uint8_t* out, const uint8_t* drawn, uint32_t count) {
    uint32_t written = 0;
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        if (!HasLf(drawn + i)) {
            std::memcpy(out + written, drawn + i, 8);
            written += 8;
            continue;
        }
        for (uint32_t j = i; j < i + 8; ++j) {
            written += WritePairedByte(out + written, drawn[j]);
        }
    }
    for (; i < count; ++i) {
        written += WritePairedByte(out + written, drawn[i]);
    }
    return written;
}

uint64_t LfMaskOfGroup(const uint8_t* drawn) {
    uint64_t lfMask = 0;
#if defined(__SSE2__)
    for (uint32_t i = 0; i < kGroupDraws; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawn + i));
        lfMask |=
            uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x0A))))}
            << i;
    }
#else
    for (uint32_t i = 0; i < kGroupDraws; ++i) {
        lfMask |= uint64_t{drawn[i] == 0x0A} << i;
    }
#endif
    return lfMask;
}

// A group of draws with room for only some of them: the group is drawn in full, the draws that fit
// are written and the state goes back to the last of them.
uint32_t DrawPairedPart(const LaneKernels& kernels, uint32_t& state, uint8_t* out, uint32_t room,
                        const PoolBytes& pool) {
    const uint32_t before = state;
    uint8_t drawn[kGroupDraws];
    kernels.poolByteGroups(state, drawn, 1, pool);
    uint8_t paired[2 * kGroupDraws];
    (void)kernels.pairedExpand(paired, drawn, kGroupDraws);
    const uint64_t lfMask = LfMaskOfGroup(drawn);
    const uint32_t taken = PairedDrawsThatFit(lfMask, room);
    const uint32_t fitting = PairedBytesOfDraws(lfMask, taken);
    std::memcpy(out, paired, fitting);
    state = Skip(before, taken);
    return fitting;
}

}  // namespace

uint32_t DrawPairedGroupsWith(const LaneKernels& kernels, uint32_t& state, uint8_t* out, uint32_t room,
                              const PoolBytes& pool) {
    constexpr uint32_t kMostGroups = 16;
    uint8_t drawn[kMostGroups * kGroupDraws];
    uint32_t written = 0;
    while (room - written >= 2) {
        // Even all LFs, two bytes each, leave the last draw of these groups two bytes of room.
        const uint32_t groups = std::min(kMostGroups, (room - written) / (2 * kGroupDraws));
        if (groups == 0) {
            written += DrawPairedPart(kernels, state, out + written, room - written, pool);
            continue;
        }
        kernels.poolByteGroups(state, drawn, groups, pool);
        written += kernels.pairedExpand(out + written, drawn, groups * kGroupDraws);
    }
    return written;
}

#if PADMILL_HAS_X86_LEVELS

namespace {

using I32x16 = int32_t __attribute__((vector_size(64)));
using F32x16 = float __attribute__((vector_size(64)));
using U8x64 = uint8_t __attribute__((vector_size(64)));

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
            const uint32_t taken = PairedDrawsThatFit(lfMask, room - written);
            const uint32_t fitting = PairedBytesOfDraws(lfMask, taken);
            std::memcpy(out + written, paired, fitting);
            state = lanes[(taken - 1) / kLanesPerVector][(taken - 1) % kLanesPerVector];
            written += fitting;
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

// The byte permutation and expansion need VBMI and VBMI2 on top of the AVX-512 level.
bool ProcessorHasWideCode() {
    return __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
}

}  // namespace

#endif

namespace {

std::vector<LaneKernels> LaneKernelsOf(IsaLevel best) {
    std::vector<LaneKernels> sets = {
        {"portable", DrawLowByteGroupsPortable, DrawPoolByteGroupsPortable, ExpandPairedPortable, nullptr}};
#if PADMILL_HAS_NEON_LANES
    sets.push_back({"neon", DrawLowByteGroupsNeon, DrawPoolByteGroupsNeon, ExpandPairedNeon, nullptr});
#endif
#if PADMILL_HAS_SSE2_LANES
    sets.push_back({"sse2", DrawLowByteGroupsSse2, DrawPoolByteGroupsSse2, ExpandPairedSse2, nullptr});
#endif
#if PADMILL_HAS_AVX2_LANES
    if (best >= IsaLevel::Avx2) {
        sets.push_back(
            {"avx2", DrawLowByteGroupsAvx2, DrawPoolByteGroupsAvx2, ExpandPairedAvx2, DrawPairedGroupsAvx2});
    }
#endif
#if PADMILL_HAS_X86_LEVELS
    if (best >= IsaLevel::Avx512) {
        // Pool bytes come from the AVX2 code: one core made random text LF with it at 8.4 GB/s,
        // with a 512-bit byte permutation at 6.4.
        const bool wide = ProcessorHasWideCode();
        sets.push_back({"avx512", DrawLowByteGroupsAvx512, DrawPoolByteGroupsAvx2, ExpandPairedAvx2,
                        wide ? DrawPairedGroupsAvx512 : nullptr, wide});
    }
#else
    (void)best;
#endif
    return sets;
}

}  // namespace

std::vector<LaneKernels> ProcessorLaneKernels() {
    return LaneKernelsOf(ProcessorIsaLevel());
}

const LaneKernels& ActiveLaneKernels() {
    static const LaneKernels active = LaneKernelsOf(ActiveIsaLevel()).back();
    return active;
}

void DrawLowBytes(uint32_t& state, uint8_t* out, uint32_t count) {
    const uint32_t groups = count / kGroupDraws;
    if (groups > 0) {
        ActiveLaneKernels().lowByteGroups(state, out, groups);
    }
    for (uint32_t i = groups * kGroupDraws; i < count; ++i) {
        state = lcg::Step(state);
        out[i] = static_cast<uint8_t>(lcg::ValueOf(state));
    }
}

void DrawPoolBytes(uint32_t& state, uint8_t* out, uint32_t count, const PoolBytes& pool) {
    const uint32_t groups = count / kGroupDraws;
    if (groups > 0) {
        ActiveLaneKernels().poolByteGroups(state, out, groups, pool);
    }
    for (uint32_t i = groups * kGroupDraws; i < count; ++i) {
        state = lcg::Step(state);
        out[i] = pool.byteOfValue[lcg::ValueOf(state)];
    }
}

bool PairedCallsOneByOne() {
    return ActiveLaneKernels().pairedCallsOneByOne;
}

uint32_t DrawPairedGroups(uint32_t& state, uint8_t* out, uint32_t room, const PoolBytes& pool) {
    if (room < 2) {
        return 0;
    }
    const LaneKernels& kernels = ActiveLaneKernels();
    if (kernels.pairedGroups != nullptr) {
        return kernels.pairedGroups(state, out, room, pool);
    }
    return DrawPairedGroupsWith(kernels, state, out, room, pool);
}

}  // namespace lanes

}  // namespace padmill
