#pragma once

#include <array>
#include <cstdint>

namespace padmill {

// The arithmetic of the random source, s <- s * 22695477 + 1 (mod 2^32), and ways to draw many
// values at once that give exactly what as many single draws would.
namespace lcg {

constexpr uint32_t Step(uint32_t s) {
    return s * 22695477u + 1u;
}

// s -> multiplier * s + increment (mod 2^32): any number of steps at once.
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

constexpr uint32_t ValueOf(uint32_t s) {
    return (s >> 16) & 0x7FFFu;
}

}  // namespace lcg

// The bytes random text draws from: value v stands for bytes[v % count].
struct PoolBytes {
    static constexpr uint32_t kMaxCount = 128;
    uint32_t count = 0;
    std::array<uint8_t, kMaxCount> bytes{};
    // v / count for every value v (below 2^15) without a division: see PoolQuotient.
    uint32_t quotientMultiplier = 0;
    uint32_t quotientShift = 0;
    // Pools are mostly runs of consecutive codes: bytes[i] is bytes[0] + i plus the steps of the
    // runs that start at or before i (mod 256). runCount counts the runs after the first, also
    // beyond kMostRuns, where the starts and steps are no longer kept.
    static constexpr uint32_t kMostRuns = 8;
    uint32_t runCount = 0;
    std::array<uint8_t, kMostRuns> runStarts{};
    std::array<uint8_t, kMostRuns> runSteps{};
    // bytes[v % count] for every value, for drawing one value at a time.
    std::array<uint8_t, 32768> byteOfValue{};
};

// Fills pool from count bytes (1 to PoolBytes::kMaxCount).
void SetPoolBytes(PoolBytes& pool, const uint8_t* bytes, uint32_t count);

// value / pool.count for a value below 2^15 as the vector code takes it: the high half of a 16-bit
// by 16-bit product, shifted. The multiplier is 2^(15 + shift) / count rounded up, with shift the
// bits of count - 1. value * multiplier / 2^(15 + shift) then overshoots value / count by less than
// 1 / count, the least step from value / count up to the next whole number.
constexpr uint32_t PoolQuotient(const PoolBytes& pool, uint32_t value) {
    return ((2 * value * pool.quotientMultiplier) >> 16) >> pool.quotientShift;
}

// Each function below draws count values from state on, in order, and leaves state where as
// many single steps would.
namespace lanes {

// The low 8 bits of each value.
void DrawLowBytes(uint32_t& state, uint8_t* out, uint32_t count);
// The pool byte each value stands for.
void DrawPoolBytes(uint32_t& state, uint8_t* out, uint32_t count, const PoolBytes& pool);
// Text in CR LF style, where a pool byte LF stands for the pair: draws while at least two of the
// room bytes from out are left, so that every pair fits, and returns the bytes written. Draws
// nothing and returns 0 where room is below 2.
uint32_t DrawPairedGroups(uint32_t& state, uint8_t* out, uint32_t room, const PoolBytes& pool);
// Places the pool bytes of draws made one after the other, an LF standing for CR LF, into calls of
// k bytes each, as random text makes mid-file calls: a pair that meets the end of a call is cut to
// its CR, and the first draw of the next call only pays for the owed LF. pendingLf carries an owed
// LF in and out. Returns the draws the calls took; drawn must hold k * calls (no call takes more
// draws than bytes).
uint32_t PlacePairedCalls(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls, uint8_t& pendingLf);
// The state count steps on.
uint32_t Skip(uint32_t state, uint32_t count);

}  // namespace lanes

}  // namespace padmill
