#include <cstring>

#include "Velloxinfo.h"

namespace padmill {

namespace {
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
}  // namespace

int VelloxCommonInfo::NewlineBytes(uint8_t bytes[2]) const {
    switch (newlineType) {
        case 0:
            bytes[0] = kLf;
            return 1;
        case 1:
            bytes[0] = kCr;
            return 1;
        default:
            bytes[0] = kCr;
            bytes[1] = kLf;
            return 2;
    }
}

int32_t VelloxCommonInfo::RandomPoolIndex() {
    // One character needs no draw; an empty pool (never seen in a run) must not divide by zero.
    if (charCount <= 1) {
        return 0;
    }
    return NextRandom() % charCount;
}

void VelloxCommonInfo::ResetGenerators() {
    textPosition = 0;
    pendingLf = 0;
    binaryCounter = 0;
}

void VelloxCommonInfo::AdvanceTextPosition() {
    if (++textPosition >= charCount) {
        textPosition = 0;
    }
}

// A CR LF meets the last slot of a call. Mid-file the CR is written and the LF owed to the next
// call; at the end of a file the pair is dropped for another character, unless the newline is the
// only character there is.
bool VelloxCommonInfo::FillFinalNewlineSlot(uint8_t* slot, uint8_t lastBlock) {
    if (lastBlock != 1) {
        *slot = kCr;
        pendingLf = 1;
        return true;
    }
    if (charCount == 1) {
        *slot = kCr;
        return true;
    }
    return false;
}

uint32_t VelloxCommonInfo::FillSequentialText(uint8_t* buffer, uint32_t n, uint8_t lastBlock) {
    uint32_t i = 0;
    while (i < n) {
        if (pendingLf == 1) {
            buffer[i++] = kLf;
            pendingLf = 0;
            continue;
        }
        const uint8_t c = charPool[textPosition];
        if (c != kLf) {
            buffer[i++] = c;
            AdvanceTextPosition();
            continue;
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
        AdvanceTextPosition();
    }
    return n;
}

// One draw per slot, made before anything else, also for a slot that takes an owed LF and for
// every retry of a final slot: the bytes of random text depend on it.
uint32_t VelloxCommonInfo::FillRandomText(uint8_t* buffer, uint32_t n, uint8_t lastBlock) {
    uint32_t i = 0;
    while (i < n) {
        textPosition = RandomPoolIndex();
        if (pendingLf == 1) {
            buffer[i++] = kLf;
            pendingLf = 0;
            continue;
        }
        const uint8_t c = charPool[textPosition];
        if (c != kLf) {
            buffer[i++] = c;
            continue;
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
    }
    return n;
}

uint32_t VelloxCommonInfo::FillCountingBytes(uint8_t* buffer, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        buffer[i] = static_cast<uint8_t>(binaryCounter + i);
    }
    binaryCounter = static_cast<uint8_t>(binaryCounter + n);
    return n;
}

uint32_t VelloxCommonInfo::FillRandomBytes(uint8_t* buffer, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        buffer[i] = static_cast<uint8_t>(NextRandom());
    }
    return n;
}

uint32_t VelloxCommonInfo::FillByteFormat(uint8_t* buffer, uint32_t n) {
    std::memset(buffer, byteFormatCode, n);
    return n;
}

uint32_t VelloxCommonInfo::FillSequentialTextKilo(uint8_t* buffer, uint8_t lastBlock) {
    return FillSequentialText(buffer, KiloBytes(), lastBlock);
}

uint32_t VelloxCommonInfo::FillRandomTextKilo(uint8_t* buffer, uint8_t lastBlock) {
    return FillRandomText(buffer, KiloBytes(), lastBlock);
}

uint32_t VelloxCommonInfo::FillCountingBytesKilo(uint8_t* buffer) {
    return FillCountingBytes(buffer, KiloBytes());
}

uint32_t VelloxCommonInfo::FillRandomBytesKilo(uint8_t* buffer) {
    return FillRandomBytes(buffer, KiloBytes());
}

uint32_t VelloxCommonInfo::FillByteFormatKilo(uint8_t* buffer) {
    return FillByteFormat(buffer, KiloBytes());
}

// A text mega block is kiloSize kilo calls in a row; only the last may end the file. The call
// boundaries matter: a CR LF never straddles them without an owed LF.
uint32_t VelloxCommonInfo::FillSequentialTextMega(uint8_t* buffer, uint8_t lastBlock) {
    const uint32_t k = KiloBytes();
    for (uint32_t call = 0; call < k; ++call) {
        FillSequentialTextKilo(buffer + call * k, call + 1 == k ? lastBlock : 0);
    }
    return k * k;
}

uint32_t VelloxCommonInfo::FillRandomTextMega(uint8_t* buffer, uint8_t lastBlock) {
    const uint32_t k = KiloBytes();
    for (uint32_t call = 0; call < k; ++call) {
        FillRandomTextKilo(buffer + call * k, call + 1 == k ? lastBlock : 0);
    }
    return k * k;
}

uint32_t VelloxCommonInfo::FillCountingBytesMega(uint8_t* buffer) {
    return FillCountingBytes(buffer, KiloBytes() * KiloBytes());
}

uint32_t VelloxCommonInfo::FillRandomBytesMega(uint8_t* buffer) {
    return FillRandomBytes(buffer, KiloBytes() * KiloBytes());
}

uint32_t VelloxCommonInfo::FillByteFormatMega(uint8_t* buffer) {
    return FillByteFormat(buffer, KiloBytes() * KiloBytes());
}

}  // namespace padmill
