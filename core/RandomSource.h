#pragma once

#include <array>
#include <cstdint>

namespace padmill {

namespace lcg {
constexpr uint32_t Step(uint32_t s) {
    return s * 22695477u + 1u;
}
// s -> multiplier * s + increment (mod 2^32): any number of steps of the generator at once.
struct Jump {
    uint32_t multiplier;
    uint32_t increment;
};
constexpr Jump Steps(uint32_t count) {
    Jump jump{1u, 0u};
    for (uint32_t i = 0; i < count; ++i) {
        jump = {Step(jump.multiplier) - 1u, Step(jump.increment)};
    }
    return jump;
}
}  // namespace lcg

// The program's one pseudo-random generator: s <- s * 22695477 + 1 (mod 2^32), each value is
// (s >> 16) & 0x7FFF. It is seeded once at start-up and then runs on from run to run, so random
// content never repeats within one program start. Not thread-safe: only one thread draws at a time
// (the user-interface thread before a run, the worker during it).
class RandomSource {
public:
    // Sets the state to seed, then draws one value and discards it.
    void Seed(uint32_t seed) {
        state = seed;
        (void)Next();
    }

    // Returns a value from 0 to 32767.
    int32_t Next() {
        state = lcg::Step(state);
        return static_cast<int32_t>((state >> 16) & 0x7FFFu);
    }

    // Draws count values, exactly as count calls of Next would, and hands each to
    // sink(index, value) in order of drawing. Several states are advanced side by side (lanes),
    // each jumping kLanes steps at once, so the multiplications do not wait on each other.
    template <typename Sink>
    void NextValues(uint32_t count, Sink&& sink) {
        const uint32_t groups = count / kLanes;
        if (groups > 0) {
            uint32_t lanes[kLanes];
            for (uint32_t j = 0; j < kLanes; ++j) {
                lanes[j] = kLaneStart[j].multiplier * state + kLaneStart[j].increment;
            }
            for (uint32_t group = 0;;) {
                for (uint32_t j = 0; j < kLanes; ++j) {
                    sink(group * kLanes + j, static_cast<int32_t>((lanes[j] >> 16) & 0x7FFFu));
                }
                if (++group == groups) {
                    break;
                }
                for (uint32_t j = 0; j < kLanes; ++j) {
                    lanes[j] = kLaneJump.multiplier * lanes[j] + kLaneJump.increment;
                }
            }
            state = lanes[kLanes - 1];
        }
        for (uint32_t i = groups * kLanes; i < count; ++i) {
            sink(i, Next());
        }
    }

private:
    static constexpr uint32_t kLanes = 16;
    static constexpr lcg::Jump kLaneJump = lcg::Steps(kLanes);
    // Lane j starts j + 1 steps ahead of the state.
    static constexpr std::array<lcg::Jump, kLanes> kLaneStart = [] {
        std::array<lcg::Jump, kLanes> starts{};
        for (uint32_t j = 0; j < kLanes; ++j) {
            starts[j] = lcg::Steps(j + 1);
        }
        return starts;
    }();

    uint32_t state = 0;
};

}  // namespace padmill
