#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/NoiseShape.h"
#include "content/RandomSource.h"
#include "settings/Velloxinfo.h"

namespace padmill {

// The content generators in their plainest form, one slot at a time, kept beside the tests as the
// yardstick for the fast ones in core. Same options, same running state, same random source.
class ReferenceGenerators {
public:
    std::vector<uint8_t> charPool;
    uint8_t newlineType = 0;
    uint32_t kiloSize = 1024;
    uint8_t byteFormatCode = 0;
    NoiseShares noiseShares;

    int32_t textPosition = 0;
    uint8_t pendingLf = 0;
    uint8_t binaryCounter = 0;
    uint64_t noiseOffset = 0;
    uint64_t noiseKey = 0;
    RandomSource randomSource;

    uint32_t FillSequentialText(uint8_t* buffer, uint32_t n, uint8_t lastBlock);
    uint32_t FillRandomText(uint8_t* buffer, uint32_t n, uint8_t lastBlock);
    uint32_t FillCountingBytes(uint8_t* buffer, uint32_t n);
    uint32_t FillRandomBytes(uint8_t* buffer, uint32_t n);
    uint32_t FillByteFormat(uint8_t* buffer, uint32_t n);
    // Each file's noise keyed by the random source's state at its first byte, one step a file.
    uint32_t FillNoiseBytes(uint8_t* buffer, uint32_t n);

    // A mega block of text: kiloSize kilo calls in a row, only the last one carrying lastBlock.
    uint32_t FillSequentialTextMega(uint8_t* buffer, uint8_t lastBlock);
    uint32_t FillRandomTextMega(uint8_t* buffer, uint8_t lastBlock);

private:
    int32_t CharCount() const { return static_cast<int32_t>(charPool.size()); }
    int NewlineBytes(uint8_t bytes[2]) const;
    int32_t RandomPoolIndex();
    void AdvanceTextPosition();
    bool FillFinalNewlineSlot(uint8_t* slot, uint8_t lastBlock);
};

// One kind of content as the record makes it and as its plain twin makes it, each filling one
// block; content that is not text has no use for lastBlock.
struct GeneratorTwin {
    const char* name;
    bool text;  // takes the character pool and the newline style
    uint32_t (*fast)(VelloxCommonInfo& info, uint8_t* buffer, FileBlock block, bool lastBlock);
    uint32_t (*plain)(ReferenceGenerators& reference, uint8_t* buffer, FileBlock block, bool lastBlock);
};

// Every kind of content the record makes, one row a kind.
const std::vector<GeneratorTwin>& GeneratorTwins();
const GeneratorTwin& TwinNamed(const std::string& name);

}  // namespace padmill
