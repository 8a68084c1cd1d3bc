/*
 * Builds the record's starting state and derives the packed character pool from the character
 * table. The pool does not follow the table by itself: RebuildCharPool must run after a table
 * change, as SetDefaults does.
 */
#include "settings/Velloxinfo.h"

#include <ctime>

namespace padmill {

VelloxCommonInfo::VelloxCommonInfo() {
    const RoleHeld role(runRole);
    SetDefaults();
}

void VelloxCommonInfo::SetDefaults() {
    SetDefaultCharTable();
    newlineType = NewlineStyle::kLf;
    RebuildCharPool();
    kiloSize = KiloSize::kBytes1024;
    randomWrite = false;
    noiseShares = {};
    generators.textPosition = 0;
    generators.noiseOffset = 0;
    generators.pendingLf = 0;
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    generators.binaryCounter = 0;
    progressMode = 0;
}

CharTable DefaultCharTable() {
    CharTable table;
    table[0] = {9, 1};
    table[1] = {10, 1};
    table[2] = {32, 1};
    // Row 3 gets 32 + 1 = 33, and the last row, 96, gets 126.
    for (int i = 3; i < kCharTableSize; ++i) {
        table[i] = {static_cast<uint8_t>(table[i - 1].code + 1), 1};
    }
    return table;
}

void VelloxCommonInfo::SetDefaultCharTable() {
    charTable = DefaultCharTable();
}

void VelloxCommonInfo::RebuildCharPool() {
    // Codes beyond charCount may remain from a larger pool, so charCount alone marks the end.
    charCount = 0;
    for (const CharTableEntry& entry : charTable) {
        if (entry.enabled == 1) {
            charPool[charCount++] = entry.code;
        }
    }
}

}  // namespace padmill
