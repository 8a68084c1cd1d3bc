#pragma once

#include <cstdint>
#include <vector>

#include "content/RandomSource.h"

namespace padmill {

// The content generators in their plainest form, one slot at a time, kept beside the tests as the
// yardstick for the fast ones in core. Same options, same running state, same random source.
class ReferenceGenerators {
public:
    std::vector<uint8_t> charPool;
    uint8_t newlineType = 0;
    uint32_t kiloSize = 1024;
    uint8_t byteFormatCode = 0;

    int32_t textPosition = 0;
    uint8_t pendingLf = 0;
    uint8_t binaryCounter = 0;
    RandomSource randomSource;

    uint32_t FillSequentialText(uint8_t* buffer, uint32_t n, uint8_t lastBlock);
    uint32_t FillRandomText(uint8_t* buffer, uint32_t n, uint8_t lastBlock);
    uint32_t FillCountingBytes(uint8_t* buffer, uint32_t n);
    uint32_t FillRandomBytes(uint8_t* buffer, uint32_t n);
    uint32_t FillByteFormat(uint8_t* buffer, uint32_t n);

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

}  // namespace padmill
