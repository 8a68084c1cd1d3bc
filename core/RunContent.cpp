#include "RunContent.h"

namespace padmill {

namespace {

constexpr ContentChoice kSequentialText{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
        return info.FillSequentialTextMega(buffer, lastBlock);
    },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
        return info.FillSequentialTextKilo(buffer, lastBlock);
    },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool lastBlock) {
        return info.FillSequentialText(buffer, n, lastBlock);
    }};

constexpr ContentChoice kRandomText{[](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
                                        return info.FillRandomTextMega(buffer, lastBlock);
                                    },
                                    [](VelloxCommonInfo& info, uint8_t* buffer, bool lastBlock) {
                                        return info.FillRandomTextKilo(buffer, lastBlock);
                                    },
                                    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool lastBlock) {
                                        return info.FillRandomText(buffer, n, lastBlock);
                                    }};

constexpr ContentChoice kCountingBytes{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillCountingBytesMega(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillCountingBytesKilo(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool) {
        return info.FillCountingBytes(buffer, n);
    }};

constexpr ContentChoice kRandomBytes{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillRandomBytesMega(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillRandomBytesKilo(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool) {
        return info.FillRandomBytes(buffer, n);
    }};

constexpr ContentChoice kByteFormat{
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillByteFormatMega(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, bool) { return info.FillByteFormatKilo(buffer); },
    [](VelloxCommonInfo& info, uint8_t* buffer, uint32_t n, bool) { return info.FillByteFormat(buffer, n); }};

}  // namespace

ContentChoice ChooseContent(ContentMode mode, bool random) {
    switch (mode) {
        case ContentMode::Text:
            break;
        case ContentMode::Binary:
            return random ? kRandomBytes : kCountingBytes;
        case ContentMode::ByteFormat:
            return kByteFormat;
    }
    return random ? kRandomText : kSequentialText;
}

bool AroundPageCache(IoMode io, uint64_t runBytes) {
    switch (io) {
        case IoMode::Buffered:
            return false;
        case IoMode::Direct:
            return true;
        case IoMode::Auto:
            break;
    }
    return runBytes > kLargestBufferedRun;
}

uint32_t BlocksPerFile(const BlockPlan& plan) {
    return plan.megaBlockCount + plan.kiloBlockCount + (plan.restByteCount > 0 ? 1 : 0);
}

void GenerateRunBlocks(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                       uint32_t fileCount, BlockRing& ring) {
    const uint32_t kiloEnd = plan.megaBlockCount + plan.kiloBlockCount;
    const uint32_t blocks = BlocksPerFile(plan);
    for (uint32_t i = 0; i < fileCount; ++i) {
        for (uint32_t b = 0; b < blocks; ++b) {
            uint8_t* buffer = ring.FreeBuffer();
            if (buffer == nullptr) {
                return;
            }
            const bool last = b + 1 == blocks;
            uint32_t size = 0;
            if (b < plan.megaBlockCount) {
                size = content.mega(info, buffer, last);
            } else if (b < kiloEnd) {
                size = content.kilo(info, buffer, last);
            } else {
                size = content.rest(info, buffer, plan.restByteCount, last);
            }
            ring.Publish(size, info.GetRandomSource());
        }
        info.ResetGenerators();
    }
}

}  // namespace padmill
