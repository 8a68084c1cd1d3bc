#include "RandomLanesKernels.h"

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
template <typename Field>
constexpr std::array<uint64_t, kStepDraws> SlotColumn(Field field) {
    std::array<uint64_t, kStepDraws> column{};
    for (uint32_t draw = 0; draw < kStepDraws; ++draw) {
        column[draw] = lcg::Steps(draw + 1).*field;
    }
    return column;
}
alignas(16) constexpr std::array<uint64_t, kStepDraws> kStartMultipliers = SlotColumn(&lcg::Jump::multiplier);
alignas(16) constexpr std::array<uint64_t, kStepDraws> kStartIncrements = SlotColumn(&lcg::Jump::increment);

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

// value % count of eight values (the high halves of states) with PoolQuotient.
inline __m128i Remainders(__m128i highHalves, const PoolBytes& pool) {
    const __m128i values = _mm_and_si128(highHalves, _mm_set1_epi16(0x7FFF));
    const __m128i doubled = _mm_add_epi16(highHalves, highHalves);
    const __m128i quotients =
        _mm_srl_epi16(_mm_mulhi_epu16(doubled, _mm_set1_epi16(static_cast<int16_t>(pool.quotientMultiplier))),
                      _mm_cvtsi32_si128(static_cast<int32_t>(pool.quotientShift)));
    return _mm_sub_epi16(values,
                         _mm_mullo_epi16(quotients, _mm_set1_epi16(static_cast<int16_t>(pool.count))));
}

// Without a byte shuffle the pool bytes are looked up one by one; the indexes come from the vector
// code through a small buffer.
void DrawPoolSteps(uint32_t& state, uint8_t* out, uint32_t steps, const PoolBytes& pool) {
    Lanes lanes;
    StartLanes(state, lanes);
    for (uint32_t step = 0;; ++step) {
        __m128i first;
        __m128i second;
        HighHalves(lanes, first, second);
        alignas(16) uint8_t indexes[kStepDraws];
        _mm_store_si128(reinterpret_cast<__m128i*>(indexes),
                        _mm_packus_epi16(Remainders(first, pool), Remainders(second, pool)));
        uint8_t* stepOut = out + step * kStepDraws;
        for (uint32_t i = 0; i < kStepDraws; ++i) {
            stepOut[i] = pool.bytes[indexes[i]];
        }
        if (step + 1 == steps) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

constexpr uint32_t kStepsPerGroup = kGroupDraws / kStepDraws;

}  // namespace

void DrawLowByteGroupsSse2(uint32_t& state, uint8_t* out, uint32_t groups) {
    DrawLowSteps(state, out, groups * kStepsPerGroup);
}

void DrawPoolByteGroupsSse2(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool) {
    DrawPoolSteps(state, out, groups * kStepsPerGroup, pool);
}

// 16 bytes without an LF are copied at once; the others byte by byte.
uint32_t ExpandPairedSse2(uint8_t* out, const uint8_t* drawn, uint32_t count) {
    const __m128i lf = _mm_set1_epi8(0x0A);
    uint32_t written = 0;
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drawn + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written), bytes);
            written += 16;
            continue;
        }
        for (uint32_t j = i; j < i + 16; ++j) {
            written += WritePairedByte(out + written, drawn[j]);
        }
    }
    for (; i < count; ++i) {
        written += WritePairedByte(out + written, drawn[i]);
    }
    return written;
}

}  // namespace padmill::lanes

#endif
