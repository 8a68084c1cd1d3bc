#include <algorithm>
#include <cstring>
#include <new>

#include "content/RandomLanes.h"
#include "settings/Velloxinfo.h"

namespace padmill {

namespace {
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
constexpr uint32_t kCountingRoundsSize = 8192;

// Counting bytes, 0 to 255 over and over, ready to copy from any counter value.
constexpr std::array<uint8_t, kCountingRoundsSize> kCountingRounds = [] {
    std::array<uint8_t, kCountingRoundsSize> rounds{};
    for (uint32_t i = 0; i < kCountingRoundsSize; ++i) {
        rounds[i] = static_cast<uint8_t>(i);
    }
    return rounds;
}();

// Copies n bytes of a stream that repeats every cycleLength bytes, starting offset bytes into a
// round, from rounds (the stream from its start, roundsSize bytes). Copying whole rounds at a time
// keeps the offset; returns the offset of the byte after the last one copied.
uint32_t CopyRepeating(uint8_t* out, uint32_t n, const uint8_t* rounds, uint32_t roundsSize,
                       uint32_t cycleLength, uint32_t offset) {
    const uint32_t chunk = (roundsSize - cycleLength) / cycleLength * cycleLength;
    while (n >= chunk) {
        std::memcpy(out, rounds + offset, chunk);
        out += chunk;
        n -= chunk;
    }
    std::memcpy(out, rounds + offset, n);
    return (offset + n) % cycleLength;
}

// Writes the LF a call owes the next one, where a CR LF met the end of it, into slot; returns
// whether one was owed.
bool PutOwedLf(uint8_t& pendingLf, uint8_t& slot) {
    if (pendingLf != 1) {
        return false;
    }
    slot = kLf;
    pendingLf = 0;
    return true;
}

}  // namespace

int VelloxCommonInfo::NewlineBytes(uint8_t bytes[2]) const {
    switch (newlineType) {
        case NewlineStyle::kLf:
            bytes[0] = kLf;
            return 1;
        case NewlineStyle::kCr:
            bytes[0] = kCr;
            return 1;
        case NewlineStyle::kCrLf:
            break;
    }
    bytes[0] = kCr;
    bytes[1] = kLf;
    return 2;
}

int32_t VelloxCommonInfo::RandomPoolIndex() {
    // One character needs no draw; an empty pool (never seen in a run) must not divide by zero.
    if (charCount <= 1) {
        return 0;
    }
    return NextRandom() % charCount;
}

void VelloxCommonInfo::ResetGenerators() {
    generators.textPosition = 0;
    generators.pendingLf = 0;
    generators.binaryCounter = 0;
    generators.noiseOffset = 0;
}

void VelloxCommonInfo::AdvanceTextPosition() {
    if (++generators.textPosition >= charCount) {
        generators.textPosition = 0;
    }
}

// A CR LF meets the last slot of a call. Mid-file the CR is written and the LF owed to the next
// call; at the end of a file the pair is dropped for another character, unless the newline is the
// only character there is.
bool VelloxCommonInfo::FillFinalNewlineSlot(uint8_t* slot, bool lastBlock) {
    if (!lastBlock) {
        *slot = kCr;
        generators.pendingLf = 1;
        return true;
    }
    if (charCount == 1) {
        *slot = kCr;
        return true;
    }
    return false;
}

const VelloxCommonInfo::TextTables& VelloxCommonInfo::CurrentTextTables() {
    if (generators.textTables.charCount != charCount || generators.textTables.newlineType != newlineType ||
        generators.textTables.pool != charPool) {
        BuildTextTables();
    }
    return generators.textTables;
}

void VelloxCommonInfo::BuildTextTables() {
    TextTables& tables = generators.textTables;
    tables.pool = charPool;
    tables.charCount = charCount;
    tables.newlineType = newlineType;
    uint8_t newline[2];
    const bool pairs = NewlineBytes(newline) == 2;
    uint32_t length = 0;
    for (int32_t position = 0; position < charCount; ++position) {
        tables.roundOffset[position] = static_cast<uint16_t>(length);
        tables.stateAtOffset[length] = static_cast<uint8_t>(position);
        if (charPool[position] != kLf) {
            tables.rounds[length++] = charPool[position];
        } else if (!pairs) {
            tables.rounds[length++] = newline[0];
        } else {
            tables.rounds[length++] = kCr;
            tables.stateAtOffset[length] = static_cast<uint8_t>((position + 1) % charCount) | kOwedLf;
            tables.rounds[length++] = kLf;
        }
    }
    tables.cycleLength = length;
    for (uint32_t i = length; i < TextTables::kRoundsSize; ++i) {
        tables.rounds[i] = tables.rounds[i - length];
    }
    std::array<uint8_t, kCharTableSize> drawnBytes{};
    for (int32_t position = 0; position < charCount; ++position) {
        const uint8_t c = charPool[position];
        drawnBytes[position] = c == kLf && !pairs ? newline[0] : c;
    }
    SetPoolBytes(tables.poolBytes, drawnBytes.data(), static_cast<uint32_t>(charCount));
}

uint32_t VelloxCommonInfo::PutPoolCharacter(uint8_t* buffer, uint32_t i, uint32_t n, bool lastBlock) {
    const uint8_t c = charPool[generators.textPosition];
    if (c != kLf) {
        buffer[i] = c;
        return i + 1;
    }
    uint8_t newline[2];
    if (NewlineBytes(newline) == 1) {
        buffer[i++] = newline[0];
    } else if (i + 2 <= n) {
        buffer[i++] = kCr;
        buffer[i++] = kLf;
    } else if (FillFinalNewlineSlot(&buffer[i], lastBlock)) {
        ++i;
    }
    return i;
}

void VelloxCommonInfo::FillSequentialTextSlots(uint8_t* buffer, uint32_t from, uint32_t n, bool lastBlock) {
    uint32_t i = from;
    while (i < n) {
        if (PutOwedLf(generators.pendingLf, buffer[i])) {
            ++i;
            continue;
        }
        i = PutPoolCharacter(buffer, i, n, lastBlock);
        AdvanceTextPosition();
    }
}

// Sequential text is one stream, the pool with its newline expanded, round after round: a CR LF
// that meets the end of a call mid-file is written as CR with the LF owed to the next call, which
// is the stream again. So every slot but the last of a call is copied from the stream, and only the
// last one is settled slot by slot.
uint32_t VelloxCommonInfo::FillSequentialTextCall(uint8_t* buffer, uint32_t n, bool lastBlock) {
    uint32_t i = 0;
    if (n > 0 && PutOwedLf(generators.pendingLf, buffer[0])) {
        i = 1;
    }
    if (charCount >= 1 && i + 1 < n) {
        const TextTables& tables = CurrentTextTables();
        const uint32_t offset =
            CopyRepeating(buffer + i, n - 1 - i, tables.rounds.data(), TextTables::kRoundsSize,
                          tables.cycleLength, tables.roundOffset[generators.textPosition]);
        generators.textPosition = tables.stateAtOffset[offset] & ~kOwedLf;
        generators.pendingLf = (tables.stateAtOffset[offset] & kOwedLf) != 0 ? 1 : 0;
        i = n - 1;
    }
    FillSequentialTextSlots(buffer, i, n, lastBlock);
    return n;
}

// One draw per slot, made before anything else, also for a slot that takes an owed LF and for
// every retry of a final slot: the bytes of random text depend on it.
void VelloxCommonInfo::FillRandomTextSlots(uint8_t* buffer, uint32_t from, uint32_t n, bool lastBlock) {
    uint32_t i = from;
    while (i < n) {
        generators.textPosition = RandomPoolIndex();
        if (PutOwedLf(generators.pendingLf, buffer[i])) {
            ++i;
            continue;
        }
        i = PutPoolCharacter(buffer, i, n, lastBlock);
    }
}

// With a pool of one character nothing is drawn, and random text is the sequential stream. The
// owed LF at the start and the final slot, where the end-of-file rules apply, are settled slot by
// slot.
uint32_t VelloxCommonInfo::FillRandomTextCall(uint8_t* buffer, uint32_t n, bool lastBlock) {
    if (charCount <= 1) {
        return FillSequentialTextCall(buffer, n, lastBlock);
    }
    const TextTables& tables = CurrentTextTables();
    uint32_t i = 0;
    if (n > 0 && generators.pendingLf == 1) {
        FillRandomTextSlots(buffer, 0, 1, lastBlock);
        i = 1;
    }
    uint8_t newline[2];
    if (NewlineBytes(newline) == 1) {
        if (i < n) {
            generators.randomSource.NextPoolBytes(buffer + i, n - i, tables.poolBytes, generators.drawTeam);
            generators.textPosition = generators.randomSource.LastValue() % charCount;
        }
        return n;
    }
    if (n - i >= 2) {
        i += generators.randomSource.NextPairedGroups(buffer + i, n - i, tables.poolBytes);
        generators.textPosition = generators.randomSource.LastValue() % charCount;
    }
    FillRandomTextSlots(buffer, i, n, lastBlock);
    return n;
}

// A text mega block is kiloSize kilo calls in a row; only the last may end the file. Sequential
// text needs no calls of its own: a mid-file call boundary leaves the stream unbroken.
uint32_t VelloxCommonInfo::FillSequentialText(uint8_t* buffer, FileBlock block, bool lastBlock) {
    return FillSequentialTextCall(buffer, block.Bytes(KiloBytes()), lastBlock);
}

// A mega block of random text takes calls of its own (FillRandomTextMega); any other block is one call.
uint32_t VelloxCommonInfo::FillRandomText(uint8_t* buffer, FileBlock block, bool lastBlock) {
    if (block.kind == FileBlock::Kind::kMega) {
        return FillRandomTextMega(buffer, lastBlock);
    }
    return FillRandomTextCall(buffer, block.Bytes(KiloBytes()), lastBlock);
}

// Random text in CR LF style does need the calls: an owed LF costs a draw of its own. The calls before the
// last one of a file are made together by FillPairedCalls (one by one where it cannot take its buffer); the
// last one, where a cut pair is drawn again, slot by slot. A one-byte newline owes nothing and draws
// once a byte: the block is one call.
uint32_t VelloxCommonInfo::FillRandomTextMega(uint8_t* buffer, bool lastBlock) {
    const uint32_t k = KiloBytes();
    uint8_t newline[2];
    if (NewlineBytes(newline) == 1) {
        return FillRandomTextCall(buffer, k * k, lastBlock);
    }
    const uint32_t midFileCalls = lastBlock ? k - 1 : k;
    if (!FillPairedCalls(buffer, k, midFileCalls)) {
        for (uint32_t call = 0; call < midFileCalls; ++call) {
            FillRandomTextCall(buffer + call * k, k, false);
        }
    }
    if (lastBlock) {
        FillRandomTextCall(buffer + (k - 1) * k, k, true);
    }
    return k * k;
}

// Two passes: the pool byte of every draw the calls could need (one a byte; a draw team shares
// them), then lanes::PlacePairedCalls, which tells how many the calls took.
bool VelloxCommonInfo::FillPairedCalls(uint8_t* buffer, uint32_t k, uint32_t calls) {
    if (charCount <= 1) {
        return false;
    }
    if (!generators.drawnBytes) {
        generators.drawnBytes.reset(new (std::nothrow) uint8_t[kBufferSize]);
        if (!generators.drawnBytes) {
            return false;  // slot by slot, then
        }
    }
    const TextTables& tables = CurrentTextTables();
    uint8_t* drawn = generators.drawnBytes.get();
    RandomSource ahead = generators.randomSource;
    ahead.NextPoolBytes(drawn, k * calls, tables.poolBytes, generators.drawTeam);
    generators.randomSource.Discard(lanes::PlacePairedCalls(drawn, buffer, k, calls, generators.pendingLf));
    generators.textPosition = generators.randomSource.LastValue() % charCount;
    return true;
}

uint32_t VelloxCommonInfo::FillCountingBytes(uint8_t* buffer, FileBlock block) {
    const uint32_t n = block.Bytes(KiloBytes());
    generators.binaryCounter = static_cast<uint8_t>(
        CopyRepeating(buffer, n, kCountingRounds.data(), kCountingRoundsSize, 256, generators.binaryCounter));
    return n;
}

uint32_t VelloxCommonInfo::FillRandomBytes(uint8_t* buffer, FileBlock block) {
    const uint32_t n = block.Bytes(KiloBytes());
    generators.randomSource.NextLowBytes(buffer, n, generators.drawTeam);
    return n;
}

uint32_t VelloxCommonInfo::FillByteFormat(uint8_t* buffer, FileBlock block) {
    const uint32_t n = block.Bytes(KiloBytes());
    std::memset(buffer, byteFormatCode, n);
    return n;
}

uint32_t VelloxCommonInfo::FillNoiseBytes(uint8_t* buffer, FileBlock block) {
    const uint32_t n = block.Bytes(KiloBytes());
    // The key is taken with the file's first byte: an empty file takes none.
    if (generators.noiseOffset == 0 && n > 0) {
        generators.noiseKey = generators.randomSource.NextState();
    }
    FillShapedNoise({generators.noiseKey, noiseShares}, generators.noiseOffset, buffer, n);
    generators.noiseOffset += n;
    return n;
}

}  // namespace padmill
