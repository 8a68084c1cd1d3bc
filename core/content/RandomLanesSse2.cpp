#include "content/RandomLanesKernels.h"

#if PADMILL_HAS_SSE2_LANES

#include <emmintrin.h>

#include <array>
#include <cstring>

// The baseline x86-64 code. SSE2 has no 32-bit multiplication that keeps the low halves, only
// 32 x 32 -> 64 bits on the even lanes: so each register holds two lanes, one in the low half of
// each 64-bit slot, and the multiplication leaves the next state in place (the high halves are
// never read). Eight registers step 16 lanes, 16 draws at a time.

namespace padmill::lanes {

namespace {

constexpr uint32_t kRegisters = 8;
constexpr uint32_t kStepDraws = 2 * kRegisters;
constexpr lcg::Jump kStepJump = lcg::Steps(kStepDraws);

// Register k holds draws 2k + 1 and 2k + 2 after the state, in its 64-bit slots.
constexpr LaneStarts<uint64_t, kStepDraws> kStarts = MakeLaneStarts<uint64_t, kStepDraws>();
alignas(16) constexpr std::array<uint64_t, kStepDraws> kStartMultipliers = kStarts.multipliers;
alignas(16) constexpr std::array<uint64_t, kStepDraws> kStartIncrements = kStarts.increments;

struct Lanes {
    __m128i slots[kRegisters];
};

inline void StartLanes(uint32_t state, Lanes& lanes) {
    const __m128i states = _mm_set1_epi32(static_cast<int32_t>(state));
    for (uint32_t k = 0; k < kRegisters; ++k) {
        const __m128i multipliers =
            _mm_load_si128(reinterpret_cast<const __m128i*>(&kStartMultipliers[2 * k]));
        const __m128i increments = _mm_load_si128(reinterpret_cast<const __m128i*>(&kStartIncrements[2 * k]));
        lanes.slots[k] = _mm_add_epi32(_mm_mul_epu32(states, multipliers), increments);
    }
}

inline void AdvanceLanes(Lanes& lanes) {
    const __m128i multiplier = _mm_set1_epi32(static_cast<int32_t>(kStepJump.multiplier));
    const __m128i increment = _mm_set1_epi32(static_cast<int32_t>(kStepJump.increment));
    for (__m128i& slot : lanes.slots) {
        slot = _mm_add_epi32(_mm_mul_epu32(slot, multiplier), increment);
    }
}

inline uint32_t LastLaneState(const Lanes& lanes) {
    return static_cast<uint32_t>(
        _mm_cvtsi128_si32(_mm_unpackhi_epi64(lanes.slots[kRegisters - 1], lanes.slots[kRegisters - 1])));
}

// The high halves of the 16 states, in draw order, as signed 16-bit numbers in two registers.
inline void HighHalves(const Lanes& lanes, __m128i& first, __m128i& second) {
    __m128i states[4];
    for (uint32_t m = 0; m < 4; ++m) {
        states[m] = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(lanes.slots[2 * m]),
                                                    _mm_castsi128_ps(lanes.slots[2 * m + 1]), 0x88));
        states[m] = _mm_srai_epi32(states[m], 16);
    }
    first = _mm_packs_epi32(states[0], states[1]);
    second = _mm_packs_epi32(states[2], states[3]);
}

void DrawLowSteps(uint32_t& state, uint8_t* out, uint32_t steps) {
    Lanes lanes;
    StartLanes(state, lanes);
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    for (uint32_t step = 0;; ++step) {
        __m128i first;
        __m128i second;
        HighHalves(lanes, first, second);
        const __m128i bytes = _mm_packus_epi16(_mm_and_si128(first, lowByte), _mm_and_si128(second, lowByte));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + step * kStepDraws), bytes);
        if (step + 1 == steps) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

// What the pool's bytes are made from, as vectors.
struct VectorPool {
    __m128i quotientMultiplier;
    __m128i quotientShift;
    __m128i count;
    __m128i firstByte;
    uint32_t runCount;
    __m128i lastBeforeRun[PoolBytes::kMostRuns];
    __m128i runSteps[PoolBytes::kMostRuns];
};

void LoadVectorPool(const PoolBytes& pool, VectorPool& vectors) {
    vectors.quotientMultiplier = _mm_set1_epi16(static_cast<int16_t>(pool.quotientMultiplier));
    vectors.quotientShift = _mm_cvtsi32_si128(static_cast<int32_t>(pool.quotientShift));
    vectors.count = _mm_set1_epi16(static_cast<int16_t>(pool.count));
    vectors.firstByte = _mm_set1_epi8(static_cast<char>(pool.bytes[0]));
    vectors.runCount = pool.runCount;
    for (uint32_t run = 0; run < pool.runCount; ++run) {
        vectors.lastBeforeRun[run] = _mm_set1_epi8(static_cast<char>(pool.runStarts[run] - 1));
        vectors.runSteps[run] = _mm_set1_epi8(static_cast<char>(pool.runSteps[run]));
    }
}

// value % count of eight values (the high halves of states) with PoolQuotient.
inline __m128i Remainders(__m128i highHalves, const VectorPool& vectors) {
    const __m128i values = _mm_and_si128(highHalves, _mm_set1_epi16(0x7FFF));
    const __m128i doubled = _mm_add_epi16(highHalves, highHalves);
    const __m128i quotients =
        _mm_srl_epi16(_mm_mulhi_epu16(doubled, vectors.quotientMultiplier), vectors.quotientShift);
    return _mm_sub_epi16(values, _mm_mullo_epi16(quotients, vectors.count));
}

// Without a byte shuffle the pool bytes come from the runs of the pool: the first byte plus the
// index, plus the step of every run that starts at or before it.
inline __m128i PoolBytesOfRuns(__m128i indexes, const VectorPool& vectors) {
    __m128i bytes = _mm_add_epi8(indexes, vectors.firstByte);
    for (uint32_t run = 0; run < vectors.runCount; ++run) {
        const __m128i inRun = _mm_cmpgt_epi8(indexes, vectors.lastBeforeRun[run]);
        bytes = _mm_add_epi8(bytes, _mm_and_si128(inRun, vectors.runSteps[run]));
    }
    return bytes;
}

void DrawPoolStepsOfRuns(uint32_t& state, uint8_t* out, uint32_t steps, const PoolBytes& pool) {
    VectorPool vectors;
    LoadVectorPool(pool, vectors);
    Lanes lanes;
    StartLanes(state, lanes);
    for (uint32_t step = 0;; ++step) {
        __m128i first;
        __m128i second;
        HighHalves(lanes, first, second);
        const __m128i indexes = _mm_packus_epi16(Remainders(first, vectors), Remainders(second, vectors));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + step * kStepDraws),
                         PoolBytesOfRuns(indexes, vectors));
        if (step + 1 == steps) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

// For a CR put in at byte p of 16: the bytes below p, and the CR alone.
struct Insertion {
    std::array<uint8_t, 16> below;
    std::array<uint8_t, 16> cr;
};
alignas(16) constexpr std::array<Insertion, 16> kInsertions = [] {
    std::array<Insertion, 16> insertions{};
    for (uint32_t p = 0; p < 16; ++p) {
        for (uint32_t j = 0; j < 16; ++j) {
            insertions[p].below[j] = j < p ? 0xFF : 0x00;
            insertions[p].cr[j] = j == p ? 0x0D : 0x00;
        }
    }
    return insertions;
}();

// Writes the low eight bytes of eight with each LF (a bit of lfMask) as CR LF; writes 16 bytes.
inline uint32_t ExpandEight(uint8_t* out, __m128i eight, uint32_t lfMask) {
    __m128i bytes = _mm_move_epi64(eight);
    uint32_t inserted = 0;
    for (; lfMask != 0; lfMask &= lfMask - 1, ++inserted) {
        const Insertion& insertion = kInsertions[static_cast<uint32_t>(__builtin_ctz(lfMask)) + inserted];
        const __m128i below = _mm_load_si128(reinterpret_cast<const __m128i*>(insertion.below.data()));
        const __m128i moved = _mm_slli_si128(_mm_andnot_si128(below, bytes), 1);
        bytes = _mm_or_si128(_mm_or_si128(_mm_and_si128(bytes, below), moved),
                             _mm_load_si128(reinterpret_cast<const __m128i*>(insertion.cr.data())));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return 8 + inserted;
}

constexpr uint32_t kStepsPerGroup = kGroupDraws / kStepDraws;

void DrawLowByteGroupsSse2(uint32_t& state, uint8_t* out, uint32_t groups) {
    DrawLowSteps(state, out, groups * kStepsPerGroup);
}

// A pool of many runs is looked up value by value.
void DrawPoolByteGroupsSse2(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool) {
    if (pool.runCount > PoolBytes::kMostRuns) {
        DrawPoolByteGroupsPortable(state, out, groups, pool);
        return;
    }
    DrawPoolStepsOfRuns(state, out, groups * kStepsPerGroup, pool);
}

// 16 bytes without an LF are copied at once; the others eight at a time, a CR put in before each
// LF by moving the bytes from it up by one.
uint32_t ExpandPairedSse2(uint8_t* out, const uint8_t* drawn, uint32_t count) {
    const __m128i lf = _mm_set1_epi8(0x0A);
    uint32_t written = 0;
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawn + i));
        const auto lfMask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
        if (lfMask == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), bytes);
            written += 16;
            continue;
        }
        written += ExpandEight(out + written, bytes, lfMask & 0xFF);
        written += ExpandEight(out + written, _mm_srli_si128(bytes, 8), lfMask >> 8);
    }
    for (; i < count; ++i) {
        written += WritePairedByte(out + written, drawn[i]);
    }
    return written;
}

inline uint32_t LfMaskOf(const uint8_t* drawn) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawn));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x0A))));
}

inline uint32_t PlaceThirtyTwo(uint8_t* out, const uint8_t* drawn) {
    const auto copy = [](uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 32); };
    return PlaceFewLfs<32>(out, drawn, LfMaskOf(drawn) | LfMaskOf(drawn + 16) << 16, copy,
                           PlaceBySegments<32, uint32_t>);
}

[[gnu::flatten]] uint32_t PlacePairedSse2(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls,
                                          uint8_t& pendingLf) {
    return PlacePairedStream<32, 128>(drawn, out, k, calls, pendingLf, PlaceThirtyTwo);
}

}  // namespace

extern const LaneKernels kSse2Lanes = {
    "sse2", DrawLowByteGroupsSse2, DrawPoolByteGroupsSse2, ExpandPairedSse2, nullptr, PlacePairedSse2};

}  // namespace padmill::lanes

#endif
