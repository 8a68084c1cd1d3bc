#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "content/RandomLanes.h"

// The code behind lanes::DrawLowBytes, DrawPoolBytes and DrawPairedGroups, one set per
// instruction set. Each set gives the same bytes; the active level picks the one used.
namespace padmill::lanes {

// One group is kGroupDraws values; every function below takes at least one group.
constexpr uint32_t kGroupDraws = 64;

// The low 8 bits of groups * kGroupDraws values.
using LowByteGroupsCode = void (*)(uint32_t& state, uint8_t* out, uint32_t groups);
// The pool bytes of groups * kGroupDraws values.
using PoolByteGroupsCode = void (*)(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool);
// Writes count drawn bytes with every LF as CR LF; returns the bytes written. May write up to
// 2 * count bytes whatever it returns.
using PairedExpandCode = uint32_t (*)(uint8_t* out, const uint8_t* drawn, uint32_t count);
// DrawPairedGroups for room >= 2.
using PairedGroupsCode = uint32_t (*)(uint32_t& state, uint8_t* out, uint32_t room, const PoolBytes& pool);
// lanes::PlacePairedCalls for calls of k bytes.
using PairedPlaceCode = uint32_t (*)(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls,
                                     uint8_t& pendingLf);

struct LaneKernels {
    const char* name;
    LowByteGroupsCode lowByteGroups;
    PoolByteGroupsCode poolByteGroups;
    PairedExpandCode pairedExpand;
    // Null where the paired text is made from poolByteGroups and pairedExpand.
    PairedGroupsCode pairedGroups;
    PairedPlaceCode pairedPlace = nullptr;
};

// Every set this processor runs, the plainest first, whatever the active level.
std::vector<LaneKernels> ProcessorLaneKernels();
// The set the active level picks.
const LaneKernels& ActiveLaneKernels();

// Paired text from any set: the draws of whole groups while even all of them fit as CR LF, then
// one group taken as far as its draws fit.
uint32_t DrawPairedGroupsWith(const LaneKernels& kernels, uint32_t& state, uint8_t* out, uint32_t room,
                              const PoolBytes& pool);

// The bytes the first count draws of a group take, each LF (a bit of lfMask) two. Inline, so that
// the code of each instruction set counts the bits its own way.
inline uint32_t PairedBytesOfDraws(uint64_t lfMask, uint32_t count) {
    const uint64_t firstDraws = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    return count + static_cast<uint32_t>(__builtin_popcountll(lfMask & firstDraws));
}

// How many of the first draws of a group fit into room, each draw taken only while two bytes of
// room are left before it. The bytes taken only grow from draw to draw, so a binary search finds
// the last draw that fits.
inline uint32_t PairedDrawsThatFit(uint64_t lfMask, uint32_t room) {
    uint32_t taken = 0;
    for (uint32_t step = kGroupDraws; step > 0; step /= 2) {
        if (taken + step <= kGroupDraws && PairedBytesOfDraws(lfMask, taken + step - 1) + 2 <= room) {
            taken += step;
        }
    }
    return taken;
}

// A group with room for only some of its draws: copies the draws of the group that fit from
// paired (the whole group written as CR LF, LFs at the bits of lfMask) to out, and returns how
// many draws and bytes that took.
struct PairedPart {
    uint32_t draws;
    uint32_t bytes;
};
inline PairedPart CopyPairedPart(uint8_t* out, const uint8_t* paired, uint64_t lfMask, uint32_t room) {
    const uint32_t draws = PairedDrawsThatFit(lfMask, room);
    const uint32_t bytes = PairedBytesOfDraws(lfMask, draws);
    std::memcpy(out, paired, bytes);
    return {draws, bytes};
}

// The jumps from a state to the draws its lanes start at, in two columns to be loaded as vectors:
// entry i holds the jump to draw drawOf(i) of a group. Each set keeps the columns as arrays of its
// own: apart, they leave gcc a register for each.
template <typename Entry, uint32_t Count>
struct LaneStarts {
    std::array<Entry, Count> multipliers{};
    std::array<Entry, Count> increments{};
};
inline constexpr auto kDrawInOrder = [](uint32_t i) { return i; };
template <typename Entry, uint32_t Count, typename DrawOf = decltype(kDrawInOrder)>
constexpr LaneStarts<Entry, Count> MakeLaneStarts(DrawOf drawOf = kDrawInOrder) {
    LaneStarts<Entry, Count> starts;
    for (uint32_t i = 0; i < Count; ++i) {
        const lcg::Jump jump = lcg::Steps(drawOf(i) + 1);
        starts.multipliers[i] = jump.multiplier;
        starts.increments[i] = jump.increment;
    }
    return starts;
}

void DrawPoolByteGroupsPortable(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool);

// Writes a drawn byte, an LF as CR LF, and returns the bytes it takes; writes two bytes either way.
inline uint32_t WritePairedByte(uint8_t* out, uint8_t drawn) {
    const bool newline = drawn == 0x0A;
    out[0] = newline ? 0x0D : drawn;
    out[1] = 0x0A;
    return newline ? 2 : 1;
}

// The draw, counted from drawn, whose placing takes byte `at` of it.
inline uint32_t DrawAtByte(const uint8_t* drawn, uint32_t at) {
    uint32_t bytes = 0;
    for (uint32_t draw = 0;; ++draw) {
        bytes += drawn[draw] == 0x0A ? 2 : 1;
        if (bytes > at) {
            return draw;
        }
    }
}

// The placing from a set's own step, which writes Draws draws with every LF as CR LF and returns
// the bytes written; Room bytes left in the calls are room enough for what it writes, and take at
// least Room / 2 draws, which bounds what it reads. The calls are placed as one stream, step after
// step: where a call ends between the CR and the LF of a pair, the LF is already where the next call
// puts the LF it owes, and the stream goes on after it from the draw after the next (the owed LF's
// own draw). The end of the last call, where a step could write past the calls, is placed draw by
// draw.
template <uint32_t Draws, uint32_t Room, typename Step>
inline uint32_t PlacePairedStream(const uint8_t* drawn, uint8_t* out, uint32_t k, uint32_t calls,
                                  uint8_t& pendingLf, Step step) {
    const uint32_t total = k * calls;
    uint32_t written = 0;
    uint32_t next = 0;
    if (pendingLf == 1) {
        out[0] = 0x0A;
        written = 1;
        next = 1;
    }
    uint32_t callEnd = k;
    while (total - written >= Room) {
        const uint32_t stepsEnd = std::min(callEnd, total - Room + 1);
        uint32_t stepStart;
        uint32_t stepDraws;
        do {
            stepStart = written;
            stepDraws = next;
            written += step(out + written, drawn + next);
            next += Draws;
        } while (written < stepsEnd);
        for (; written >= callEnd; callEnd += k) {
            if (written > callEnd && out[callEnd] == 0x0A) {
                next = stepDraws + DrawAtByte(drawn + stepDraws, callEnd - 1 - stepStart) + 2;
                written = callEnd + 1;
            }
        }
    }
    while (written < total) {
        const uint8_t byte = drawn[next++];
        if (byte != 0x0A) {
            out[written++] = byte;
            continue;
        }
        out[written++] = 0x0D;
        if (written % k == 0) {
            if (written == total) {
                pendingLf = 1;
                return next;
            }
            ++next;
        }
        out[written++] = 0x0A;
    }
    pendingLf = 0;
    return next;
}

// Draws bytes placed as they are, then from each LF (a bit of lfMask) on placed again one byte
// further on, a CR before them. Reads 2 * Draws - 1 drawn bytes, writes up to 3 * Draws - 1.
template <uint32_t Draws, typename Mask>
inline uint32_t PlaceBySegments(uint8_t* out, const uint8_t* drawn, Mask lfMask) {
    std::memcpy(out, drawn, Draws);
    uint32_t inserted = 0;
    for (; lfMask != 0; lfMask &= lfMask - 1, ++inserted) {
        const auto at = static_cast<uint32_t>(std::countr_zero(lfMask));
        out[at + inserted] = 0x0D;
        std::memcpy(out + at + inserted + 1, drawn + at, Draws);
    }
    return Draws + inserted;
}

// Draws draws with at most one LF (most of them, where LFs are few) take the two copies of
// PlaceBySegments whatever they hold, with no branch to miss: without an LF the second copy lands
// past the draws, where the next step writes over it. copy(to, from) copies Draws bytes; more LFs
// are placed by many(out, drawn, lfMask). Reads 2 * Draws drawn bytes, writes up to 2 * Draws + 1
// (and what many writes).
template <uint32_t Draws, typename Mask, typename Copy, typename Many>
inline uint32_t PlaceFewLfs(uint8_t* out, const uint8_t* drawn, Mask lfMask, Copy copy, Many many) {
    if ((lfMask & (lfMask - 1)) != 0) {
        return many(out, drawn, lfMask);
    }
    const auto at = static_cast<uint32_t>(std::countr_zero(uint64_t{lfMask} | uint64_t{1} << Draws));
    copy(out, drawn);
    out[at] = 0x0D;
    copy(out + at + 1, drawn + at);
    return Draws + (lfMask != 0 ? 1 : 0);
}

// For each pattern of LFs among eight bytes, the byte shuffle that writes them as CR LF from a
// register holding the eight bytes and then CRs.
inline constexpr uint8_t kCrSource = 8;
alignas(16) inline constexpr std::array<std::array<uint8_t, 16>, 256> kPairedShuffles = [] {
    std::array<std::array<uint8_t, 16>, 256> shuffles{};
    for (uint32_t lfMask = 0; lfMask < 256; ++lfMask) {
        uint32_t at = 0;
        for (uint8_t i = 0; i < 8; ++i) {
            if ((lfMask >> i & 1) != 0) {
                shuffles[lfMask][at++] = kCrSource;
            }
            shuffles[lfMask][at++] = i;
        }
        while (at < 16) {
            shuffles[lfMask][at++] = kCrSource;
        }
    }
    return shuffles;
}();

// Each instruction set's file defines its set.
#if defined(__x86_64__) && defined(__SSE2__)
#define PADMILL_HAS_SSE2_LANES 1
extern const LaneKernels kSse2Lanes;
#else
#define PADMILL_HAS_SSE2_LANES 0
#endif

// The AVX-512 set is the generic lanes built for the x86-64-v4 level, the AVX2 pool bytes and, with
// VBMI and VBMI2 on top, paired text of its own.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PADMILL_HAS_AVX2_LANES 1
#define PADMILL_HAS_AVX512_LANES 1
extern const LaneKernels kAvx2Lanes;
void DrawLowByteGroupsAvx512(uint32_t& state, uint8_t* out, uint32_t groups);
// The AVX-512 pairedGroups; null where the processor lacks VBMI or VBMI2.
PairedGroupsCode WidePairedGroupsAvx512();
#else
#define PADMILL_HAS_AVX2_LANES 0
#define PADMILL_HAS_AVX512_LANES 0
#endif

#if defined(__aarch64__)
#define PADMILL_HAS_NEON_LANES 1
extern const LaneKernels kNeonLanes;
#else
#define PADMILL_HAS_NEON_LANES 0
#endif

}  // namespace padmill::lanes
