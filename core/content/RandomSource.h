#pragma once

#include <cstdint>

#include "content/DrawTeam.h"
#include "content/RandomLanes.h"

namespace padmill {

// The program's one pseudo-random generator: s <- s * 22695477 + 1 (mod 2^32), each value is
// (s >> 16) & 0x7FFF. It is seeded once at start-up and then runs on from run to run, so random
// content never repeats within one program start. Not thread-safe: one thread holds it at a time
// (the user-interface thread before a run, the worker during it). That thread may share a long
// draw with a draw team: the team's threads, the holding one among them, draw its pieces from
// copies of the state jumped ahead to each piece, and the state itself moves on only in the
// holding thread once every piece is drawn.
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
        return static_cast<int32_t>(lcg::ValueOf(state));
    }

    // Each of these gives exactly what count calls of Next would, many values at a time.
    // The low 8 bits of each value. A team shares a long draw among its threads.
    void NextLowBytes(uint8_t* out, uint32_t count, DrawTeam* team = nullptr) {
        if (team == nullptr) {
            lanes::DrawLowBytes(state, out, count);
            return;
        }
        team->Share(DrawTeam::DrawKind::kLowBytes, state, out, count, lanes::DrawLowBytes);
    }
    // The byte of pool each value stands for.
    void NextPoolBytes(uint8_t* out, uint32_t count, const PoolBytes& pool, DrawTeam* team = nullptr) {
        const auto draw = [&pool](uint32_t& from, uint8_t* bytes, uint32_t values) {
            lanes::DrawPoolBytes(from, bytes, values, pool);
        };
        if (team == nullptr) {
            draw(state, out, count);
            return;
        }
        team->Share(DrawTeam::DrawKind::kPoolBytes, state, out, count, draw);
    }
    // Text in CR LF style, where a pool byte LF stands for the pair, while two bytes of room are
    // left; returns the bytes written (room - 1 or room; 0 for a room below 2).
    uint32_t NextPairedGroups(uint8_t* out, uint32_t room, const PoolBytes& pool) {
        return lanes::DrawPairedGroups(state, out, room, pool);
    }
    // Steps once and returns the whole state: the key of a file of content made from a counter,
    // which takes one step a file.
    uint32_t NextState() {
        state = lcg::Step(state);
        return state;
    }
    // Draws count values and drops them.
    void Discard(uint32_t count) { state = lanes::Skip(state, count); }
    // The value the latest draw returned.
    int32_t LastValue() const { return static_cast<int32_t>(lcg::ValueOf(state)); }

private:
    uint32_t state = 0;
};

}  // namespace padmill
