#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "content/RandomLanesKernels.h"

// The lanes in the compiler's generic vector types, shared by the portable code and the AVX-512
// code: 64 lanes, four vectors of 16 states side by side, each lane jumping 64 steps at once.
namespace padmill::lanes {

using U32x16 = uint32_t __attribute__((vector_size(64)));

inline constexpr uint32_t kVectors = 4;
inline constexpr uint32_t kLanesPerVector = 16;
inline constexpr uint32_t kLanes = kVectors * kLanesPerVector;
inline constexpr lcg::Jump kLaneJump = lcg::Steps(kLanes);
// Lane j starts j + 1 steps ahead of the state.
inline constexpr LaneStarts<uint32_t, kLanes> kLaneStarts = MakeLaneStarts<uint32_t, kLanes>();
alignas(64) inline constexpr std::array<uint32_t, kLanes> kLaneStartMultipliers = kLaneStarts.multipliers;
alignas(64) inline constexpr std::array<uint32_t, kLanes> kLaneStartIncrements = kLaneStarts.increments;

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

}  // namespace padmill::lanes
