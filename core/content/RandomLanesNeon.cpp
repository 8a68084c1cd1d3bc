#include "content/RandomLanesKernels.h"

#if PADMILL_HAS_NEON_LANES

#include <arm_neon.h>

#include <array>

// The 64-bit ARM code: 64 lanes in 16 registers of four, register k lane i holding draw 4k + i
// of each group. The loops over the registers are unrolled so that the lanes stay in registers. The high
// halves of two registers are taken together with one unzip, and the low bytes of two such with another, so
// the bytes come out in draw order.

namespace padmill::lanes {

namespace {

constexpr uint32_t kRegisters = 16;
constexpr lcg::Jump kGroupJump = lcg::Steps(kGroupDraws);

constexpr LaneStarts<uint32_t, kGroupDraws> kStarts = MakeLaneStarts<uint32_t, kGroupDraws>();
constexpr std::array<uint32_t, kGroupDraws> kStartMultipliers = kStarts.multipliers;
constexpr std::array<uint32_t, kGroupDraws> kStartIncrements = kStarts.increments;

struct Lanes {
    uint32x4_t states[kRegisters];
};

inline void StartLanes(uint32_t state, Lanes& lanes) {
    const uint32x4_t states = vdupq_n_u32(state);
    for (uint32_t k = 0; k < kRegisters; ++k) {
        lanes.states[k] =
            vmlaq_u32(vld1q_u32(&kStartIncrements[4 * k]), vld1q_u32(&kStartMultipliers[4 * k]), states);
    }
}

inline void AdvanceLanes(Lanes& lanes) {
    const uint32x4_t multiplierLessOne = vdupq_n_u32(kGroupJump.multiplier - 1);
    const uint32x4_t increment = vdupq_n_u32(kGroupJump.increment);
#pragma GCC unroll 16
    for (uint32x4_t& states : lanes.states) {
        // s * m as s + s * (m - 1): the multiply-add accumulates into the state itself, where
        // s * m + increment would take the increment as its accumulator and cost a copy of it.
        states = vaddq_u32(vmlaq_u32(states, states, multiplierLessOne), increment);
    }
}

inline uint32_t LastLaneState(const Lanes& lanes) {
    return vgetq_lane_u32(lanes.states[kRegisters - 1], 3);
}

// The high halves of the states of registers k and k + 1.
inline uint16x8_t HighHalves(const Lanes& lanes, uint32_t k) {
    return vuzp2q_u16(vreinterpretq_u16_u32(lanes.states[k]), vreinterpretq_u16_u32(lanes.states[k + 1]));
}

// What the pool's bytes are made from, as vectors: the pool in two tables of 64 bytes for the
// table look-up, and what PoolQuotient needs.
struct VectorPool {
    uint8x16x4_t low;
    uint8x16x4_t high;
    uint16x8_t quotientMultiplier;
    int16x8_t quotientShift;
    uint16x8_t count;
};

void LoadVectorPool(const PoolBytes& pool, VectorPool& vectors) {
    vectors.low = vld1q_u8_x4(pool.bytes.data());
    vectors.high = vld1q_u8_x4(pool.bytes.data() + 64);
    vectors.quotientMultiplier = vdupq_n_u16(static_cast<uint16_t>(pool.quotientMultiplier));
    vectors.quotientShift = vdupq_n_s16(static_cast<int16_t>(-static_cast<int32_t>(pool.quotientShift)));
    vectors.count = vdupq_n_u16(static_cast<uint16_t>(pool.count));
}

// value % count of eight values with PoolQuotient.
inline uint16x8_t Remainders(uint16x8_t highHalves, const VectorPool& vectors) {
    const uint16x8_t values = vandq_u16(highHalves, vdupq_n_u16(0x7FFF));
    const uint16x8_t doubled = vaddq_u16(highHalves, highHalves);
    const uint32x4_t lowProducts = vmull_u16(vget_low_u16(doubled), vget_low_u16(vectors.quotientMultiplier));
    const uint32x4_t highProducts = vmull_high_u16(doubled, vectors.quotientMultiplier);
    const uint16x8_t quotients =
        vshlq_u16(vuzp2q_u16(vreinterpretq_u16_u32(lowProducts), vreinterpretq_u16_u32(highProducts)),
                  vectors.quotientShift);
    return vmlsq_u16(values, quotients, vectors.count);
}

// The pool bytes of registers k to k + 3. An index of 64 or more is out of range of the first
// table look-up and in range of the second, which leaves the others as they are.
template <bool kOver64>
inline uint8x16_t PoolBytesOf(const Lanes& lanes, uint32_t k, const VectorPool& vectors) {
    const uint8x16_t indexes = vuzp1q_u8(vreinterpretq_u8_u16(Remainders(HighHalves(lanes, k), vectors)),
                                         vreinterpretq_u8_u16(Remainders(HighHalves(lanes, k + 2), vectors)));
    const uint8x16_t bytes = vqtbl4q_u8(vectors.low, indexes);
    if constexpr (kOver64) {
        return vqtbx4q_u8(bytes, vectors.high, vsubq_u8(indexes, vdupq_n_u8(64)));
    }
    return bytes;
}

template <bool kOver64>
void DrawPoolGroups(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool) {
    VectorPool vectors;
    LoadVectorPool(pool, vectors);
    Lanes lanes;
    StartLanes(state, lanes);
    for (uint32_t group = 0;; ++group) {
#pragma GCC unroll 4
        for (uint32_t k = 0; k < kRegisters; k += 4) {
            vst1q_u8(out + group * kGroupDraws + 4 * k, PoolBytesOf<kOver64>(lanes, k, vectors));
        }
        if (group + 1 == groups) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

// Writes the eight bytes of eight with each LF as CR LF through a table look-up; writes 16 bytes.
inline uint32_t ExpandEight(uint8_t* out, uint8x8_t eight) {
    const uint8x8_t lfs = vceq_u8(eight, vdup_n_u8(0x0A));
    const uint8x8_t bits = {1, 2, 4, 8, 16, 32, 64, 128};
    const uint8_t lfMask = vaddv_u8(vand_u8(lfs, bits));
    const uint8x16_t source = vcombine_u8(eight, vdup_n_u8(0x0D));
    vst1q_u8(out, vqtbl1q_u8(source, vld1q_u8(kPairedShuffles[lfMask].data())));
    // Each LF compares as 0xFF, -1 as a signed byte.
    return 8 - static_cast<uint32_t>(vaddv_s8(vreinterpret_s8_u8(lfs)));
}

void DrawLowByteGroupsNeon(uint32_t& state, uint8_t* out, uint32_t groups) {
    Lanes lanes;
    StartLanes(state, lanes);
    for (uint32_t group = 0;; ++group) {
#pragma GCC unroll 4
        for (uint32_t k = 0; k < kRegisters; k += 4) {
            const uint8x16_t bytes = vuzp1q_u8(vreinterpretq_u8_u16(HighHalves(lanes, k)),
                                               vreinterpretq_u8_u16(HighHalves(lanes, k + 2)));
            vst1q_u8(out + group * kGroupDraws + 4 * k, bytes);
        }
        if (group + 1 == groups) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

void DrawPoolByteGroupsNeon(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool) {
    if (pool.count <= 64) {
        DrawPoolGroups<false>(state, out, groups, pool);
    } else {
        DrawPoolGroups<true>(state, out, groups, pool);
    }
}

// 16 bytes without an LF are copied at once; the others eight at a time. Writes up to 32 bytes.
inline uint32_t ExpandSixteen(uint8_t* out, const uint8_t* drawn) {
    const uint8x16_t bytes = vld1q_u8(drawn);
    if (vmaxvq_u8(vceqq_u8(bytes, vdupq_n_u8(0x0A))) == 0) {
        vst1q_u8(out, bytes);
        return 16;
    }
    const uint32_t written = ExpandEight(out, vget_low_u8(bytes));
    return written + ExpandEight(out + written, vget_high_u8(bytes));
}

uint32_t ExpandPairedNeon(uint8_t* out, const uint8_t* drawn, uint32_t count) {
    uint32_t written = 0;
    uint32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        written += ExpandSixteen(out + written, drawn + i);
    }
    for (; i < count; ++i) {
        written += WritePairedByte(out + written, drawn[i]);
    }
    return written;
}

[[gnu::flatten]] uint32_t PlacePairedNeon(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls,
                                          uint8_t& pendingLf) {
    return PlacePairedStream<16, 32>(drawn, out, k, calls, pendingLf, ExpandSixteen);
}

}  // namespace

extern const LaneKernels kNeonLanes = {
    "neon", DrawLowByteGroupsNeon, DrawPoolByteGroupsNeon, ExpandPairedNeon, nullptr, PlacePairedNeon};

}  // namespace padmill::lanes

#endif
