#include "Velloxinfo.h"

#include <ctime>

namespace padmill {

VelloxCommonInfo::VelloxCommonInfo() {
    SetDefaults();
}

void VelloxCommonInfo::SetDefaults() {
    SetDefaultCharTable();
    newlineType = 0;
    RebuildCharPool();
    kiloSize = 1024;
    randomWrite = 0;
    textPosition = 0;
    pendingLf = 0;
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
    binaryCounter = 0;
    progressMode = 0;
}

void VelloxCommonInfo::SetDefaultCharTable() {
    charTable[0] = {9, 1};
    charTable[1] = {10, 1};
    charTable[2] = {32, 1};
    for (int i = 3; i < kCharTableSize; ++i) {
        charTable[i] = {static_cast<uint8_t>(charTable[i - 1].code + 1), 1};
    }
}

void VelloxCommonInfo::RebuildCharPool() {
    charCount = 0;
    for (const CharTableEntry& entry : charTable) {
        if (entry.enabled == 1) {
            charPool[charCount++] = entry.code;
        }
    }
}

}  // namespace padmill
