#include "RandomLanes.h"

#include <cstring>

namespace padmill {

// The values are computed in 64 lanes, four vectors of 16 states side by side, each lane jumping
// 64 steps at once: the multiplications no longer wait on each other and fill whole vectors. The
// vector types are the compiler's generic ones; on x86-64 the same code is also built for wider
// registers and the widest the processor has is chosen when the program starts.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PADMILL_WIDE_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#define PADMILL_HAS_WIDE_POOL_CODE 1
#else
#define PADMILL_WIDE_CLONES
#define PADMILL_HAS_WIDE_POOL_CODE 0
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

// The lanes are passed by reference and always inlined: vectors wider than the baseline must not
// cross a call.
[[gnu::always_inline]] inline void StartLanes(uint32_t state, U32x16 (&lanes)[kVectors]) {
    for (uint32_t j = 0; j < kLanes; ++j) {
        lanes[j / kLanesPerVector][j % kLanesPerVector] =
            kLaneStart[j].multiplier * state + kLaneStart[j].increment;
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

PADMILL_WIDE_CLONES void DrawLowByteGroups(uint32_t& state, uint8_t* out, uint32_t groups) {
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
}

namespace lanes {

void DrawLowBytes(uint32_t& state, uint8_t* out, uint32_t count) {
    const uint32_t groups = count / kLanes;
    if (groups > 0) {
        DrawLowByteGroups(state, out, groups);
    }
    for (uint32_t i = groups * kLanes; i < count; ++i) {
        state = lcg::Step(state);
        out[i] = static_cast<uint8_t>(lcg::ValueOf(state));
    }
}

// Several lanes in plain integers break the chain of multiplications; each value then costs one
// table look-up.
void DrawPoolBytesPortable(uint32_t& state, uint8_t* out, uint32_t count, const PoolBytes& pool) {
    constexpr uint32_t kScalarLanes = 16;
    const uint32_t groups = count / kScalarLanes;
    if (groups > 0) {
        uint32_t lanes[kScalarLanes];
        for (uint32_t j = 0; j < kScalarLanes; ++j) {
            lanes[j] = kLaneStart[j].multiplier * state + kLaneStart[j].increment;
        }
        constexpr lcg::Jump jump = lcg::Steps(kScalarLanes);
        for (uint32_t group = 0;; ++group) {
            for (uint32_t j = 0; j < kScalarLanes; ++j) {
                out[group * kScalarLanes + j] = pool.byteOfValue[lcg::ValueOf(lanes[j])];
            }
            if (group + 1 == groups) {
                break;
            }
            for (uint32_t& lane : lanes) {
                lane = jump.multiplier * lane + jump.increment;
            }
        }
        state = lanes[kScalarLanes - 1];
    }
    for (uint32_t i = groups * kScalarLanes; i < count; ++i) {
        state = lcg::Step(state);
        out[i] = pool.byteOfValue[lcg::ValueOf(state)];
    }
}

uint32_t Skip(uint32_t state, uint32_t count) {
    for (uint32_t bit = 0; count != 0; ++bit, count >>= 1) {
        if ((count & 1) != 0) {
            state = kPowerJumps[bit].multiplier * state + kPowerJumps[bit].increment;
        }
    }
    return state;
}

#if PADMILL_HAS_WIDE_POOL_CODE

namespace {

using I32x16 = int32_t __attribute__((vector_size(64)));
using F32x16 = float __attribute__((vector_size(64)));
using U8x64 = uint8_t __attribute__((vector_size(64)));

// v % count without a division: a float quotient is off by at most one, and one correction each
// way makes the remainder exact (values are below 2^15, well inside a float's precision). The
// pool byte is then picked from two 64-byte registers by one byte permutation.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void DrawPoolByteGroupsWide(uint32_t& state,
                                                                                   uint8_t* out,
                                                                                   uint32_t groups,
                                                                                   const PoolBytes& pool) {
    U8x64 lowBytes;
    U8x64 highBytes;
    std::memcpy(&lowBytes, pool.bytes.data(), sizeof lowBytes);
    std::memcpy(&highBytes, pool.bytes.data() + sizeof lowBytes, sizeof highBytes);
    const int32_t count = static_cast<int32_t>(pool.count);
    const float inverse = 1.0f / static_cast<float>(pool.count);
    U32x16 lanes[kVectors];
    StartLanes(state, lanes);
    for (uint32_t group = 0;; ++group) {
        U8x64 indexes;
        for (uint32_t q = 0; q < kVectors; ++q) {
            const I32x16 value = reinterpret_cast<I32x16>((lanes[q] >> 16) & 0x7FFFu);
            const I32x16 quotient =
                __builtin_convertvector(__builtin_convertvector(value, F32x16) * inverse, I32x16);
            I32x16 remainder = value - quotient * count;
            remainder += (remainder < 0) & count;
            remainder -= (remainder >= count) & count;
            const U8x16 index = __builtin_convertvector(remainder, U8x16);
            std::memcpy(reinterpret_cast<uint8_t*>(&indexes) + q * kLanesPerVector, &index, sizeof index);
        }
        const U8x64 bytes = __builtin_shuffle(lowBytes, highBytes, indexes);
        std::memcpy(out + group * kLanes, &bytes, sizeof bytes);
        if (group + 1 == groups) {
            break;
        }
        AdvanceLanes(lanes);
    }
    state = LastLaneState(lanes);
}

}  // namespace

bool WideCodeAvailable() {
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
}

void DrawPoolBytesWide(uint32_t& state, uint8_t* out, uint32_t count, const PoolBytes& pool) {
    const uint32_t groups = count / kLanes;
    if (groups > 0) {
        DrawPoolByteGroupsWide(state, out, groups, pool);
    }
    const uint32_t done = groups * kLanes;
    DrawPoolBytesPortable(state, out + done, count - done, pool);
}

#else

bool WideCodeAvailable() {
    return false;
}

void DrawPoolBytesWide(uint32_t& state, uint8_t* out, uint32_t count, const PoolBytes& pool) {
    DrawPoolBytesPortable(state, out, count, pool);
}

#endif

void DrawPoolBytes(uint32_t& state, uint8_t* out, uint32_t count, const PoolBytes& pool) {
    if (WideCodeAvailable()) {
        DrawPoolBytesWide(state, out, count, pool);
    } else {
        DrawPoolBytesPortable(state, out, count, pool);
    }
}

}  // namespace lanes

}  // namespace padmill
