#pragma once

#include <cstdint>

namespace padmill {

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
        state = state * 22695477u + 1u;
        return static_cast<int32_t>((state >> 16) & 0x7FFFu);
    }

private:
    uint32_t state = 0;
};

}  // namespace padmill
