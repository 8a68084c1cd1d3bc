#include "run/RunContent.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/Processors.h"
#include "settings/TextHelpers.h"

namespace padmill {

namespace {

using Info = VelloxCommonInfo;

constexpr TextFill kSequentialText = &Info::FillSequentialText;
constexpr TextFill kRandomText = &Info::FillRandomText;
constexpr ByteFill kCountingBytes = &Info::FillCountingBytes;
constexpr ByteFill kRandomBytes = &Info::FillRandomBytes;
constexpr ByteFill kByteFormat = &Info::FillByteFormat;
constexpr ByteFill kNoise = &Info::FillNoiseBytes;

// Block b of a file under plan.
FileBlock KindOfBlock(uint32_t b, const BlockPlan& plan) {
    // With 2 mega blocks, 1 kilo block and 5 rest bytes, b 0 and 1 are mega, 2 is kilo and 3 is
    // the rest.
    if (b < plan.megaBlockCount) {
        return FileBlock::Mega();
    }
    return b < plan.megaBlockCount + plan.kiloBlockCount ? FileBlock::Kilo()
                                                         : FileBlock::Rest(plan.restByteCount);
}

// One block of content into buffer, the caller holding the record's run role.
struct BlockMaker {
    VelloxCommonInfo& info;
    uint8_t* buffer;
    FileBlock block;
    bool lastBlock;

    // std::visit picks the overload by pointer type, so only the text generators are told about
    // the last block.
    uint32_t operator()(TextFill fill) const { return (info.*fill)(buffer, block, lastBlock); }
    uint32_t operator()(ByteFill fill) const { return (info.*fill)(buffer, block); }
};

void MakeEveryBlock(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                    uint32_t fileCount, BlockRing& ring) PADMILL_REQUIRES(info.RunRole()) {
    const uint32_t blocks = BlocksPerFile(plan);
    for (uint32_t i = 0; i < fileCount; ++i) {
        for (uint32_t b = 0; b < blocks; ++b) {
            uint8_t* buffer = ring.FreeBuffer();
            // No buffer means the ring has stopped, so the rest of the run is dropped.
            if (buffer == nullptr) {
                return;
            }
            const BlockMaker make{info, buffer, KindOfBlock(b, plan), b + 1 == blocks};
            const uint32_t size = std::visit(make, content);
            // The fill comes first, so the source handed over with a block is as its draws left
            // it.
            ring.Publish(size, info.GetRandomSource());
        }
        info.ResetGenerators();
    }
}

// A whole number from 1 on, nothing else.
std::optional<uint32_t> ThreadsFromEnvironment() {
    const char* text = std::getenv("PADMILL_THREADS");
    const std::optional<uint32_t> threads = ReadWholeNumber(text != nullptr ? text : "");
    return threads == 0u ? std::nullopt : threads;
}

}  // namespace

uint32_t DrawThreads(uint32_t requested) {
    const uint32_t threads =
        requested != 0 ? requested : ThreadsFromEnvironment().value_or(UsableProcessors());
    return std::clamp(threads, 1u, DrawTeam::kMostThreads);
}

ContentChoice ChooseContent(ContentMode mode, bool random) {
    switch (mode) {
        case ContentMode::kText:
            break;
        case ContentMode::kBinary:
            return random ? kRandomBytes : kCountingBytes;
        case ContentMode::kByteFormat:
            return kByteFormat;
        case ContentMode::kNoise:
            return kNoise;
    }
    return random ? kRandomText : kSequentialText;
}

uint32_t BlocksPerFile(const BlockPlan& plan) {
    return plan.megaBlockCount + plan.kiloBlockCount + (plan.restByteCount > 0 ? 1 : 0);
}

bool RingHoldsWholeRun(const BlockPlan& plan, uint32_t fileCount) {
    // Widened before multiplying, so a large product cannot wrap around and pass as a small one.
    return uint64_t{BlocksPerFile(plan)} * fileCount <= BlockRing::kSlots;
}

void GenerateRunBlocks(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                       uint32_t fileCount, BlockRing& ring, uint32_t drawThreads) {
    DrawTeam team(drawThreads);
    GenerateRunBlocksWith(info, content, plan, fileCount, ring, team);
}

void GenerateRunBlocksWith(VelloxCommonInfo& info, const ContentChoice& content, const BlockPlan& plan,
                           uint32_t fileCount, BlockRing& ring, DrawTeam& team) {
    const RoleHeld role(info.RunRole());
    info.SetDrawTeam(&team);
    MakeEveryBlock(info, content, plan, fileCount, ring);
    // The record must not keep a pointer to the team, which GenerateRunBlocks destroys on return.
    info.SetDrawTeam(nullptr);
}

}  // namespace padmill
