#include "content/RandomLanes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "content/IsaLevel.h"
#include "content/RandomLanesKernels.h"
#include "content/RandomLanesVectors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace padmill {

// The code in the compiler's generic vector types (RandomLanesVectors.h) makes the portable set,
// the one every processor runs, and on x86-64 with GCC also the AVX-512 set's low bytes, built
// for the x86-64-v4 level. The active level (see IsaLevel.h) picks a set once per process: the
// compiler's own clones would pick by the processor alone, which would leave no way to run the
// plainer code on a processor that has the wider one.
namespace lanes {

namespace {

using U8x16 = uint8_t __attribute__((vector_size(16)));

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

#if PADMILL_HAS_AVX512_LANES
__attribute__((target("arch=x86-64-v4"))) void DrawLowByteGroupsAvx512(uint32_t& state, uint8_t* out,
                                                                       uint32_t groups) {
    DrawLowByteGroupsCode(state, out, groups);
}
#endif

}  // namespace lanes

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
        lanes[j] = kLaneStartMultipliers[j] * state + kLaneStartIncrements[j];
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

// Eight draws at a time: copied at once without an LF.
uint32_t PlaceEightPortable(uint8_t* out, const uint8_t* drawn) {
    if (!HasLf(drawn)) {
        std::memcpy(out, drawn, 8);
        return 8;
    }
    uint32_t written = 0;
    for (uint32_t j = 0; j < 8; ++j) {
        written += WritePairedByte(out + written, drawn[j]);
    }
    return written;
}

uint32_t PlacePairedPortable(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls,
                             uint8_t& pendingLf) {
    return PlacePairedStream<8, 16>(drawn, out, k, calls, pendingLf, PlaceEightPortable);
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
    const PairedPart part = CopyPairedPart(out, paired, LfMaskOfGroup(drawn), room);
    state = Skip(before, part.draws);
    return part.bytes;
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

namespace {

std::vector<LaneKernels> LaneKernelsOf(IsaLevel best) {
    std::vector<LaneKernels> sets = {{"portable", DrawLowByteGroupsPortable, DrawPoolByteGroupsPortable,
                                      ExpandPairedPortable, nullptr, PlacePairedPortable}};
#if PADMILL_HAS_NEON_LANES
    sets.push_back(kNeonLanes);
#endif
#if PADMILL_HAS_SSE2_LANES
    sets.push_back(kSse2Lanes);
#endif
#if PADMILL_HAS_AVX2_LANES
    if (best >= IsaLevel::kAvx2) {
        sets.push_back(kAvx2Lanes);
    }
#endif
#if PADMILL_HAS_AVX512_LANES
    if (best >= IsaLevel::kAvx512) {
        // Pool bytes come from the AVX2 code: one core made random text LF with it at 8.4 GB/s,
        // with a 512-bit byte permutation at 6.4.
        const PairedGroupsCode wide = WidePairedGroupsAvx512();
        sets.push_back({"avx512", DrawLowByteGroupsAvx512, kAvx2Lanes.poolByteGroups, kAvx2Lanes.pairedExpand,
                        wide, kAvx2Lanes.pairedPlace});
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

uint32_t PlacePairedCalls(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls,
                          uint8_t& pendingLf) {
    return ActiveLaneKernels().pairedPlace(drawn, out, k, calls, pendingLf);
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
