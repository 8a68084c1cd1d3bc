#include "run/BlockRing.h"

#include <new>

#include "platform/WritableFile.h"

namespace padmill {

BlockRing::BlockRing()
    : memory(static_cast<uint8_t*>(
          ::operator new (kSlots* kSlotBytes, std::align_val_t{kDirectAlignment}, std::nothrow))) {}

void BlockRing::AlignedFree::operator()(uint8_t* memory) const {
    ::operator delete (memory, std::align_val_t{kDirectAlignment});
}

uint8_t* BlockRing::FreeBuffer() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return stopped || published - released < kSlots; });
    return stopped ? nullptr : Slot(published);
}

void BlockRing::Publish(uint32_t size, const RandomSource& after) {
    {
        std::lock_guard lock(mutex);
        sizes[published % kSlots] = size;
        randomAfter[published % kSlots] = after;
        ++published;
    }
    changed.notify_all();
}

std::optional<BlockRing::Block> BlockRing::NextBlock() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return stopped || taken < published; });
    if (stopped) {
        return std::nullopt;
    }
    const Block block{Slot(taken), sizes[taken % kSlots], randomAfter[taken % kSlots]};
    ++taken;
    return block;
}

void BlockRing::Release() {
    {
        std::lock_guard lock(mutex);
        ++released;
    }
    changed.notify_all();
}

void BlockRing::Stop() {
    {
        std::lock_guard lock(mutex);
        stopped = true;
    }
    changed.notify_all();
}

}  // namespace padmill
