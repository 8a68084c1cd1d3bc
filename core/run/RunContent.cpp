#include "run/RunContent.h"

namespace padmill {

namespace {

using Info = VelloxCommonInfo;

constexpr TextOperations kSequentialText{&Info::FillSequentialTextMega, &Info::FillSequentialTextKilo,
                                         &Info::FillSequentialText};
constexpr TextOperations kRandomText{&Info::FillRandomTextMega, &Info::FillRandomTextKilo,
                                     &Info::FillRandomText};
constexpr ByteOperations kCountingBytes{&Info::FillCountingBytesMega, &Info::FillCountingBytesKilo,
                                        &Info::FillCountingBytes};
constexpr ByteOperations kRandomBytes{&Info::FillRandomBytesMega, &Info::FillRandomBytesKilo,
                                      &Info::FillRandomBytes};
constexpr ByteOperations kByteFormat{&Info::FillByteFormatMega, &Info::FillByteFormatKilo,
                                     &Info::FillByteFormat};

// Which of a file's blocks: block b of blocks, under plan.
enum class BlockKind { kMega, kKilo, kRest };

BlockKind KindOfBlock(uint32_t b, const BlockPlan& plan) {
    if (b < plan.megaBlockCount) {
        return BlockKind::kMega;
    }
    return b < plan.megaBlockCount + plan.kiloBlockCount ? BlockKind::kKilo : BlockKind::kRest;
}

// One block of content into buffer, the caller holding the record's run role.
struct BlockMaker {
    VelloxCommonInfo& info;
    uint8_t* buffer;
    BlockKind kind;
    uint32_t restBytes;
    bool lastBlock;

    uint32_t operator()(const TextOperations& text) const {
        switch (kind) {
            case BlockKind::kMega:
                return (info.*text.mega)(buffer, lastBlock);
            case BlockKind::kKilo:
                return (info.*text.kilo)(buffer, lastBlock);
            case BlockKind::kRest:
                break;
        }
        return (info.*text.rest)(buffer, restBytes, lastBlock);
    }
    uint32_t operator()(const ByteOperations& bytes) const {
        switch (kind) {
            case BlockKind::kMega:
                return (info.*bytes.mega)(buffer);
            case BlockKind::kKilo:
                return (info.*bytes.kilo)(buffer);
            case BlockKind::kRest:
                break;
        }
        return (info.*bytes.rest)(buffer, restBytes);
    }
};

void MakeEveryBlock(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                    uint32_t fileCount, BlockRing& ring) PADMILL_REQUIRES(info.RunRole()) {
    const uint32_t blocks = BlocksPerFile(plan);
    for (uint32_t i = 0; i < fileCount; ++i) {
        for (uint32_t b = 0; b < blocks; ++b) {
            uint8_t* buffer = ring.FreeBuffer();
            if (buffer == nullptr) {
                return;
            }
            const BlockMaker make{info, buffer, KindOfBlock(b, plan), plan.restByteCount, b + 1 == blocks};
            const uint32_t size = std::visit(make, content);
            ring.Publish(size, info.GetRandomSource());
        }
        info.ResetGenerators();
    }
}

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

uint32_t BlocksPerFile(const BlockPlan& plan) {
    return plan.megaBlockCount + plan.kiloBlockCount + (plan.restByteCount > 0 ? 1 : 0);
}

void GenerateRunBlocks(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                       uint32_t fileCount, BlockRing& ring, uint32_t drawThreads) {
    const RoleHeld role(info.RunRole());
    DrawTeam team(drawThreads);
    info.SetDrawTeam(&team);
    MakeEveryBlock(info, content, plan, fileCount, ring);
    info.SetDrawTeam(nullptr);
}

}  // namespace padmill
