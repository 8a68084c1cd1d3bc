/*
 * Fills buffers with text, counting, random, constant or noise bytes one slot at a time, and pairs
 * each generator with the record's own under a shared name. The running state lives in the object
 * and carries over between calls, so consecutive blocks join into one stream and have to be filled
 * in order on the same object. The twin table gives both sides one signature; its plain side turns
 * a FileBlock into a byte count and sends mega text blocks through the kilo-by-kilo methods.
 */
#include "settings/ReferenceGenerators.h"

#include <algorithm>
#include <stdexcept>

#include "content/NoiseReference.h"

namespace padmill {

namespace {
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;
}  // namespace

// Returns how many bytes were set: type 0 means LF, 1 means CR, and any other value CR LF.
// bytes[1] stays unwritten unless the result is 2.
int ReferenceGenerators::NewlineBytes(uint8_t bytes[2]) const {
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

int32_t ReferenceGenerators::RandomPoolIndex() {
    if (CharCount() == 1) {
        return 0;
    }
    return randomSource.Next() % CharCount();
}

void ReferenceGenerators::AdvanceTextPosition() {
    if (++textPosition >= CharCount()) {
        textPosition = 0;
    }
}

// Settles a CR LF that meets a buffer with one slot left. Before the last block it writes CR and
// owes the LF to the next call. In the last block the pair cannot be completed, so false tells the
// caller to leave the slot for another character.
bool ReferenceGenerators::FillFinalNewlineSlot(uint8_t* slot, uint8_t lastBlock) {
    if (lastBlock != 1) {
        *slot = kCr;
        pendingLf = 1;
        return true;
    }
    // With a single entry there is no other character to take the slot, and refusing it would keep
    // the caller's loop running for ever.
    if (CharCount() == 1) {
        *slot = kCr;
        return true;
    }
    return false;
}

// For pool {65, 10}, CR LF style and n = 2 from position 0, an earlier block gives 65, 13 and the
// next call opens with 10. A last block gives 65, 65, because the newline is skipped and the
// position wraps.
uint32_t ReferenceGenerators::FillSequentialText(uint8_t* buffer, uint32_t n, uint8_t lastBlock) {
    uint32_t i = 0;
    while (i < n) {
        // The owed LF leaves the position alone, which already moved on when its CR was written.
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

uint32_t ReferenceGenerators::FillRandomText(uint8_t* buffer, uint32_t n, uint8_t lastBlock) {
    uint32_t i = 0;
    while (i < n) {
        // Drawn before the owed LF is looked at, so with more than one entry in the pool that LF
        // uses up a draw too. Moving this below the check would shift the random sequence for what
        // follows.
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

uint32_t ReferenceGenerators::FillCountingBytes(uint8_t* buffer, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        buffer[i] = binaryCounter;
        binaryCounter = binaryCounter < 255 ? binaryCounter + 1 : 0;
    }
    return n;
}

uint32_t ReferenceGenerators::FillRandomBytes(uint8_t* buffer, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        buffer[i] = static_cast<uint8_t>(randomSource.Next() % 256);
    }
    return n;
}

uint32_t ReferenceGenerators::FillByteFormat(uint8_t* buffer, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        buffer[i] = byteFormatCode;
    }
    return n;
}

uint32_t ReferenceGenerators::FillNoiseBytes(uint8_t* buffer, uint32_t n) {
    // The key is drawn at a file's first byte and kept for its later blocks; an empty fill draws
    // none. The next file gets its own key only once noiseOffset is back at 0.
    if (noiseOffset == 0 && n > 0) {
        noiseKey = randomSource.NextState();
    }
    const std::vector<uint8_t> bytes =
        NoiseReference(noiseKey).ShapedBytes(noiseShares.compressiblePercent, noiseShares.duplicatePercent,
                                             noiseShares.blockBytes, noiseOffset, n);
    std::copy(bytes.begin(), bytes.end(), buffer);
    noiseOffset += n;
    return n;
}

// With kiloSize 1024 this makes 1024 calls of 1024 bytes, so the buffer must hold 1048576. Passing
// lastBlock to an inner call could skip a CR LF at a kilo boundary instead of splitting it across
// the two calls.
uint32_t ReferenceGenerators::FillSequentialTextMega(uint8_t* buffer, uint8_t lastBlock) {
    for (uint32_t call = 0; call < kiloSize; ++call) {
        FillSequentialText(buffer + call * kiloSize, kiloSize, call + 1 == kiloSize ? lastBlock : 0);
    }
    return kiloSize * kiloSize;
}

uint32_t ReferenceGenerators::FillRandomTextMega(uint8_t* buffer, uint8_t lastBlock) {
    for (uint32_t call = 0; call < kiloSize; ++call) {
        FillRandomText(buffer + call * kiloSize, kiloSize, call + 1 == kiloSize ? lastBlock : 0);
    }
    return kiloSize * kiloSize;
}

namespace {

using Info = VelloxCommonInfo;
using Reference = ReferenceGenerators;
constexpr FileBlock::Kind kMega = FileBlock::Kind::kMega;

// The lambdas capture nothing, which lets them convert to the plain function pointers of
// GeneratorTwin. On the plain side the bool arrives as 0 or 1, as the comparison with 1 in
// FillFinalNewlineSlot needs.
const std::vector<GeneratorTwin> kTwins{
    {"SequentialText", true,
     [](Info& info, uint8_t* out, FileBlock block, bool last) {
         return info.FillSequentialText(out, block, last);
     },
     [](Reference& plain, uint8_t* out, FileBlock block, bool last) {
         return block.kind == kMega ? plain.FillSequentialTextMega(out, last)
                                    : plain.FillSequentialText(out, block.Bytes(plain.kiloSize), last);
     }},
    {"RandomText", true,
     [](Info& info, uint8_t* out, FileBlock block, bool last) {
         return info.FillRandomText(out, block, last);
     },
     [](Reference& plain, uint8_t* out, FileBlock block, bool last) {
         return block.kind == kMega ? plain.FillRandomTextMega(out, last)
                                    : plain.FillRandomText(out, block.Bytes(plain.kiloSize), last);
     }},
    {"CountingBytes", false,
     [](Info& info, uint8_t* out, FileBlock block, bool) { return info.FillCountingBytes(out, block); },
     [](Reference& plain, uint8_t* out, FileBlock block, bool) {
         return plain.FillCountingBytes(out, block.Bytes(plain.kiloSize));
     }},
    {"RandomBytes", false,
     [](Info& info, uint8_t* out, FileBlock block, bool) { return info.FillRandomBytes(out, block); },
     [](Reference& plain, uint8_t* out, FileBlock block, bool) {
         return plain.FillRandomBytes(out, block.Bytes(plain.kiloSize));
     }},
    {"ByteFormat", false,
     [](Info& info, uint8_t* out, FileBlock block, bool) { return info.FillByteFormat(out, block); },
     [](Reference& plain, uint8_t* out, FileBlock block, bool) {
         return plain.FillByteFormat(out, block.Bytes(plain.kiloSize));
     }},
    {"Noise", false,
     [](Info& info, uint8_t* out, FileBlock block, bool) { return info.FillNoiseBytes(out, block); },
     [](Reference& plain, uint8_t* out, FileBlock block, bool) {
         return plain.FillNoiseBytes(out, block.Bytes(plain.kiloSize));
     }},
};

}  // namespace

const std::vector<GeneratorTwin>& GeneratorTwins() {
    return kTwins;
}

// Compares the text of the names and throws on an unknown one, so a misspelt name cannot pass
// unnoticed.
const GeneratorTwin& TwinNamed(const std::string& name) {
    for (const GeneratorTwin& twin : kTwins) {
        if (twin.name == name) {
            return twin;
        }
    }
    throw std::invalid_argument("no generator named " + name);
}

}  // namespace padmill
