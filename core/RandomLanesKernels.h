#pragma once

#include <cstdint>
#include <vector>

#include "RandomLanes.h"

// The code behind lanes::DrawLowBytes, DrawPoolBytes and DrawPairedGroupsWide, one set per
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
// DrawPairedGroupsWide for room >= 2.
using PairedGroupsCode = uint32_t (*)(uint32_t& state, uint8_t* out, uint32_t room, const PoolBytes& pool);

struct LaneKernels {
    const char* name;
    LowByteGroupsCode lowByteGroups;
    PoolByteGroupsCode poolByteGroups;
    PairedExpandCode pairedExpand;
    // Null where the paired text is made from poolByteGroups and pairedExpand.
    PairedGroupsCode pairedGroups;
};

// Every set this processor runs, the plainest first, whatever the active level.
std::vector<LaneKernels> ProcessorLaneKernels();
// The set the active level picks.
const LaneKernels& ActiveLaneKernels();

// Paired text from any set: the draws of whole groups while even all of them fit as CR LF, then
// one group taken as far as its draws fit.
uint32_t DrawPairedGroupsWith(const LaneKernels& kernels, uint32_t& state, uint8_t* out, uint32_t room,
                              const PoolBytes& pool);

// How many of the first draws of a group (an LF is a bit of lfMask) fit into room, each draw
// taken only while two bytes of room are left before it.
uint32_t PairedDrawsThatFit(uint64_t lfMask, uint32_t room);
// The bytes the first count draws of a group take, each LF two.
uint32_t PairedBytesOfDraws(uint64_t lfMask, uint32_t count);

void DrawPoolByteGroupsPortable(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool);

// Writes a drawn byte, an LF as CR LF, and returns the bytes it takes; writes two bytes either way.
inline uint32_t WritePairedByte(uint8_t* out, uint8_t drawn) {
    const bool newline = drawn == 0x0A;
    out[0] = newline ? 0x0D : drawn;
    out[1] = 0x0A;
    return newline ? 2 : 1;
}

#if defined(__x86_64__) && defined(__SSE2__)
#define PADMILL_HAS_SSE2_LANES 1
void DrawLowByteGroupsSse2(uint32_t& state, uint8_t* out, uint32_t groups);
void DrawPoolByteGroupsSse2(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool);
uint32_t ExpandPairedSse2(uint8_t* out, const uint8_t* drawn, uint32_t count);
#else
#define PADMILL_HAS_SSE2_LANES 0
#endif

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PADMILL_HAS_AVX2_LANES 1
void DrawLowByteGroupsAvx2(uint32_t& state, uint8_t* out, uint32_t groups);
void DrawPoolByteGroupsAvx2(uint32_t& state, uint8_t* out, uint32_t groups, const PoolBytes& pool);
uint32_t ExpandPairedAvx2(uint8_t* out, const uint8_t* drawn, uint32_t count);
uint32_t DrawPairedGroupsAvx2(uint32_t& state, uint8_t* out, uint32_t room, const PoolBytes& pool);
#else
#define PADMILL_HAS_AVX2_LANES 0
#endif

}  // namespace padmill::lanes
