#include "content/RandomLanesKernels.h"

#if PADMILL_HAS_AVX2_LANES

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

// The AVX2 code: 64 lanes in eight registers of eight. The lanes are laid out so that the byte
// shuffles and packs, which work within each 128-bit half, leave the bytes in draw order: register
// k, lane 4 * half + i holds draw 32 * (k / 4) + 16 * half + 4 * (k % 4) + i of each group.

#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")

namespace padmill::lanes {

namespace {

constexpr uint32_t kRegisters = 8;
constexpr lcg::Jump kGroupJump = lcg::Steps(kGroupDraws);

constexpr uint32_t DrawOfLane(uint32_t k, uint32_t lane) {
    return 32 * (k / 4) + 16 * (lane / 4) + 4 * (k % 4) + lane % 4;
}

constexpr LaneStarts<uint32_t, kGroupDraws> kStarts =
    MakeLaneStarts<uint32_t, kGroupDraws>([](uint32_t i) { return DrawOfLane(i / 8, i % 8); });
alignas(32) constexpr std::array<uint32_t, kGroupDraws> kStartMultipliers = kStarts.multipliers;
alignas(32) constexpr std::array<uint32_t, kGroupDraws> kStartIncrements = kStarts.increments;

struct Lanes {
    __m256i states[kRegisters];
};

inline void StartLanes(uint32_t state, Lanes& lanes) {
    const __m256i states = _mm256_set1_epi32(static_cast<int32_t>(state));
    for (uint32_t k = 0; k < kRegisters; ++k) {
        const __m256i multipliers =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(&kStartMultipliers[8 * k]));
        const __m256i increments =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(&kStartIncrements[8 * k]));
        lanes.states[k] = _mm256_add_epi32(_mm256_mullo_epi32(states, multipliers), increments);
    }
}

inline void AdvanceLanes(Lanes& lanes) {
    const __m256i multiplier = _mm256_set1_epi32(static_cast<int32_t>(kGroupJump.multiplier));
    const __m256i increment = _mm256_set1_epi32(static_cast<int32_t>(kGroupJump.increment));
    for (__m256i& states : lanes.states) {
        states = _mm256_add_epi32(_mm256_mullo_epi32(states, multiplier), increment);
    }
}

// Draw 63 of the group: register 7, lane 7.
inline uint32_t LastLaneState(const Lanes& lanes) {
    return static_cast<uint32_t>(_mm256_extract_epi32(lanes.states[kRegisters - 1], 7));
}

// Byte 2 of lane i of each half to byte 4 * k + i, zero elsewhere.
constexpr std::array<uint8_t, 32> ThirdByteShuffle(uint32_t k) {
    std::array<uint8_t, 32> shuffle{};
    for (uint32_t byte = 0; byte < 32; ++byte) {
        const uint32_t inHalf = byte % 16;
        shuffle[byte] = inHalf / 4 == k ? static_cast<uint8_t>(4 * (inHalf % 4) + 2) : 0x80;
    }
    return shuffle;
}
alignas(32) constexpr std::array<std::array<uint8_t, 32>, 4> kThirdByteShuffles = {
    ThirdByteShuffle(0), ThirdByteShuffle(1), ThirdByteShuffle(2), ThirdByteShuffle(3)};

// The low bytes of the values of registers first to first + 3, in draw order.
inline __m256i LowBytes(const Lanes& lanes, uint32_t first) {
    __m256i picked[4];
    for (uint32_t k = 0; k < 4; ++k) {
        const __m256i shuffle =
            _mm256_load_si256(reinterpret_cast<const __m256i*>(kThirdByteShuffles[k].data()));
        picked[k] = _mm256_shuffle_epi8(lanes.states[first + k], shuffle);
    }
    return _mm256_or_si256(_mm256_or_si256(picked[0], picked[1]), _mm256_or_si256(picked[2], picked[3]));
}

// The pool's bytes 16 * t to 16 * t + 15 in both halves of tables[t], and what PoolQuotient needs.
struct WidePool {
    __m256i tables[PoolBytes::kMaxCount / 16];
    __m256i quotientMultiplier;
    __m128i quotientShift;
    __m256i count;
    __m256i firstByte;
    uint32_t runCount;
    __m256i lastBeforeRun[PoolBytes::kMostRuns];
    __m256i runSteps[PoolBytes::kMostRuns];
};

inline void LoadWidePool(const PoolBytes& pool, WidePool& wide) {
    for (uint32_t t = 0; t < PoolBytes::kMaxCount / 16; ++t) {
        wide.tables[t] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(&pool.bytes[16 * t])));
    }
    wide.quotientMultiplier = _mm256_set1_epi16(static_cast<int16_t>(pool.quotientMultiplier));
    wide.quotientShift = _mm_cvtsi32_si128(static_cast<int32_t>(pool.quotientShift));
    wide.count = _mm256_set1_epi16(static_cast<int16_t>(pool.count));
    wide.firstByte = _mm256_set1_epi8(static_cast<char>(pool.bytes[0]));
    wide.runCount = std::min(pool.runCount, PoolBytes::kMostRuns);
    for (uint32_t run = 0; run < wide.runCount; ++run) {
        wide.lastBeforeRun[run] = _mm256_set1_epi8(static_cast<char>(pool.runStarts[run] - 1));
        wide.runSteps[run] = _mm256_set1_epi8(static_cast<char>(pool.runSteps[run]));
    }
}

// value % count of the values of two registers, as 16-bit numbers.
inline __m256i Remainders(__m256i first, __m256i second, const WidePool& wide) {
    const __m256i highHalves =
        _mm256_packus_epi32(_mm256_srli_epi32(first, 16), _mm256_srli_epi32(second, 16));
    const __m256i values = _mm256_and_si256(highHalves, _mm256_set1_epi16(0x7FFF));
    const __m256i doubled = _mm256_add_epi16(highHalves, highHalves);
    const __m256i quotients =
        _mm256_srl_epi16(_mm256_mulhi_epu16(doubled, wide.quotientMultiplier), wide.quotientShift);
    return _mm256_sub_epi16(values, _mm256_mullo_epi16(quotients, wide.count));
}

// The pool byte of each index below 16 * Tables: one byte shuffle per table of 16, then a blend
// per index bit above the low four.
template <uint32_t Tables>
inline __m256i LookUp(const __m256i* tables, __m256i indexes) {
    if constexpr (Tables == 1) {
        return _mm256_shuffle_epi8(tables[0], indexes);
    } else {
        constexpr int kTopBit = Tables == 2 ? 4 : Tables == 4 ? 5 : 6;
        const __m256i low = LookUp<Tables / 2>(tables, indexes);
        const __m256i high = LookUp<Tables / 2>(tables + Tables / 2, indexes);
        return _mm256_blendv_epi8(low, high, _mm256_slli_epi16(indexes, 7 - kTopBit));
    }
}

template <uint32_t Tables>
struct TableLookUp {
    static __m256i Bytes(const WidePool& wide, __m256i indexes) {
        return LookUp<Tables>(wide.tables, indexes);
    }
};

// The pool byte of each index from the runs of the pool: the first byte plus the index, plus the
// step of every run that starts at or before it.
struct RunLookUp {
    static __m256i Bytes(const WidePool& wide, __m256i indexes) {
        __m256i bytes = _mm256_add_epi8(indexes, wide.firstByte);
        for (uint32_t run = 0; run < wide.runCount; ++run) {
            const __m256i inRun = _mm256_cmpgt_epi8(indexes, wide.lastBeforeRun[run]);
            bytes = _mm256_add_epi8(bytes, _mm256_and_si256(inRun, wide.runSteps[run]));
        }
        return bytes;
    }
};

// Calls code with the cheaper way to look the pool's bytes up: by its runs (three instructions a
// run) or by its tables.
template <typename Code>
inline auto WithLookUp(const PoolBytes& pool, Code code) {
    const uint32_t tables = (pool.count + 15) / 16;
    const uint32_t tableCost = tables == 1 ? 1 : tables == 2 ? 4 : tables <= 4 ? 9 : 18;
    if (pool.runCount <= PoolBytes::kMostRuns && 1 + 3 * pool.runCount < tableCost) {
        return code(RunLookUp{});
    }
    if (tables == 1) {
        return code(TableLookUp<1>{});
    }
    if (tables == 2) {
        return code(TableLookUp<2>{});
    }
    if (tables <= 4) {
        return code(TableLookUp<4>{});
    }
    return code(TableLookUp<8>{});
}

template <typename PoolLookUp>
inline __m256i PoolBytesOf(const Lanes& lanes, uint32_t first, const WidePool& wide) {
    const __m256i indexes =
        _mm256_packus_epi16(Remainders(lanes.states[first], lanes.states[first + 1], wide),
                            Remainders(lanes.states[first + 2], lanes.states[first + 3], wide));
    return PoolLookUp::Bytes(wide, indexes);
}

template <typename PoolLookUp>
void DrawPoolGroups(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool) {
    WidePool wide;
    LoadWidePool(pool, wide);
    Lanes lanes;
    StartLanes(state, lanes);
    for (uint32_t group = 0;; ++group) {
        uint8_t* groupOut = out + group * kGroupDraws;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(groupOut), PoolBytesOf<PoolLookUp>(lanes, 0, wide));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(groupOut + 32),
                            PoolBytesOf<PoolLookUp>(lanes, 4, wide));
        if (group + 1 == groups) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

// Writes the low eight bytes of eight with each LF (a bit of lfMask) as CR LF; writes 16 bytes.
inline uint32_t ExpandEight(uint8_t* out, __m128i eight, uint32_t lfMask) {
    const __m128i source = _mm_unpacklo_epi64(eight, _mm_set1_epi8(0x0D));
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(kPairedShuffles[lfMask].data()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(source, shuffle));
    return 8 + static_cast<uint32_t>(__builtin_popcount(lfMask));
}

inline uint32_t LfMaskOf(__m256i bytes) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(0x0A))));
}

// Writes 32 bytes with each LF (a bit of lfMask) as CR LF, eight at a time through a shuffle; writes
// up to 64 bytes. Where each eight go is counted from lfMask alone, not from where the eight before
// went: a chain of counts would make each store wait for the one before.
inline uint32_t ExpandLfsOfThirtyTwo(uint8_t* out, __m256i bytes, uint32_t lfMask) {
    const __m128i low = _mm256_castsi256_si128(bytes);
    const __m128i high = _mm256_extracti128_si256(bytes, 1);
    const auto lfsBefore = [lfMask](uint32_t bits) {
        return static_cast<uint32_t>(__builtin_popcount(lfMask & ((1u << bits) - 1)));
    };
    (void)ExpandEight(out, low, lfMask & 0xFF);
    (void)ExpandEight(out + 8 + lfsBefore(8), _mm_srli_si128(low, 8), lfMask >> 8 & 0xFF);
    (void)ExpandEight(out + 16 + lfsBefore(16), high, lfMask >> 16 & 0xFF);
    (void)ExpandEight(out + 24 + lfsBefore(24), _mm_srli_si128(high, 8), lfMask >> 24);
    return 32 + static_cast<uint32_t>(__builtin_popcount(lfMask));
}

// Writes 32 bytes with each LF as CR LF; writes up to 64 bytes. 32 bytes without an LF are copied
// at once.
inline uint32_t ExpandThirtyTwo(uint8_t* out, __m256i bytes) {
    const uint32_t lfMask = LfMaskOf(bytes);
    if (lfMask == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
        return 32;
    }
    return ExpandLfsOfThirtyTwo(out, bytes, lfMask);
}

// The state of draw d of the group the lanes are at.
inline uint32_t StateOfDraw(const Lanes& lanes, uint32_t d) {
    alignas(32) uint32_t states[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(states), lanes.states[4 * (d / 32) + d % 16 / 4]);
    return states[4 * (d % 32 / 16) + d % 4];
}

// Whole groups go straight to out while even all LFs fit; a group with less room is taken as far
// as its draws fit, and the lanes start again from the last draw taken while room is left.
template <typename PoolLookUp>
uint32_t DrawPairedGroups(uint32_t& state, uint8_t* out, uint32_t room, const PoolBytes& pool) {
    WidePool wide;
    LoadWidePool(pool, wide);
    Lanes lanes;
    StartLanes(state, lanes);
    uint32_t written = 0;
    for (;;) {
        const __m256i first = PoolBytesOf<PoolLookUp>(lanes, 0, wide);
        const __m256i second = PoolBytesOf<PoolLookUp>(lanes, 4, wide);
        if (room - written >= 2 * kGroupDraws) {
            written += ExpandThirtyTwo(out + written, first);
            written += ExpandThirtyTwo(out + written, second);
            if (room - written < 2) {
                state = LastLaneState(lanes);
                return written;
            }
            AdvanceLanes(lanes);
            continue;
        }
        uint8_t paired[2 * kGroupDraws];
        const uint32_t firstBytes = ExpandThirtyTwo(paired, first);
        (void)ExpandThirtyTwo(paired + firstBytes, second);
        const uint64_t lfMask = LfMaskOf(first) | uint64_t{LfMaskOf(second)} << 32;
        const PairedPart part = CopyPairedPart(out + written, paired, lfMask, room - written);
        written += part.bytes;
        state = StateOfDraw(lanes, part.draws - 1);
        if (room - written < 2) {
            return written;
        }
        StartLanes(state, lanes);
    }
}

void DrawLowByteGroupsAvx2(uint32_t& state, uint8_t* out, uint32_t groups) {
    Lanes lanes;
    StartLanes(state, lanes);
    for (uint32_t group = 0;; ++group) {
        uint8_t* groupOut = out + group * kGroupDraws;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(groupOut), LowBytes(lanes, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(groupOut + 32), LowBytes(lanes, 4));
        if (group + 1 == groups) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

void DrawPoolByteGroupsAvx2(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool) {
    WithLookUp(pool, [&](auto lookUp) { DrawPoolGroups<decltype(lookUp)>(state, out, groups, pool); });
}

uint32_t DrawPairedGroupsAvx2(uint32_t& state, uint8_t* out, uint32_t room, const PoolBytes& pool) {
    return WithLookUp(
        pool, [&](auto lookUp) { return DrawPairedGroups<decltype(lookUp)>(state, out, room, pool); });
}

uint32_t ExpandPairedAvx2(uint8_t* out, const uint8_t* drawn, uint32_t count) {
    uint32_t written = 0;
    uint32_t i = 0;
    for (; i + 32 <= count; i += 32) {
        written +=
            ExpandThirtyTwo(out + written, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(drawn + i)));
    }
    for (; i < count; ++i) {
        written += WritePairedByte(out + written, drawn[i]);
    }
    return written;
}

inline uint32_t PlaceThirtyTwo(uint8_t* out, const uint8_t* drawn) {
    const auto copy = [](uint8_t* to, const uint8_t* from) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
    };
    const auto many = [](uint8_t* to, const uint8_t* from, uint32_t lfMask) {
        return ExpandLfsOfThirtyTwo(to, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)), lfMask);
    };
    const uint32_t lfMask = LfMaskOf(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(drawn)));
    return PlaceFewLfs<32>(out, drawn, lfMask, copy, many);
}

[[gnu::flatten]] uint32_t PlacePairedAvx2(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls,
                                          uint8_t& pendingLf) {
    return PlacePairedStream<32, 128>(drawn, out, k, calls, pendingLf, PlaceThirtyTwo);
}

}  // namespace

extern const LaneKernels kAvx2Lanes = {"avx2",           DrawLowByteGroupsAvx2, DrawPoolByteGroupsAvx2,
                                       ExpandPairedAvx2, DrawPairedGroupsAvx2,  PlacePairedAvx2};

}  // namespace padmill::lanes

#pragma GCC pop_options

#endif
