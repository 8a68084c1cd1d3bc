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
    const MutexLock lock(mutex);
    while (!stopped && published - released >= kSlots) {
        changed.Wait(mutex);
    }
    return stopped ? nullptr : Slot(published);
}

void BlockRing::Publish(uint32_t size, const RandomSource& after) {
    {
        const MutexLock lock(mutex);
        sizes[published % kSlots] = size;
        randomAfter[published % kSlots] = after;
        ++published;
    }
    changed.SignalAll();
}

std::optional<BlockRing::Block> BlockRing::NextBlock() {
    const MutexLock lock(mutex);
    while (!stopped && taken >= published) {
        changed.Wait(mutex);
    }
    if (stopped) {
        return std::nullopt;
    }
    const Block block{Slot(taken), sizes[taken % kSlots], randomAfter[taken % kSlots]};
    ++taken;
    return block;
}

void BlockRing::Release() {
    {
        const MutexLock lock(mutex);
        ++released;
    }
    changed.SignalAll();
}

void BlockRing::Stop() {
    {
        const MutexLock lock(mutex);
        stopped = true;
    }
    changed.SignalAll();
}

}  // namespace padmill
