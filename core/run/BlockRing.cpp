#include "run/BlockRing.h"

#include <new>

#include "platform/WritableFile.h"

namespace padmill {

namespace {

// Plain loads, about 100 µs of them at 2 GHz: more than the rest of a write mostly takes when a
// block is made quicker than it is written, or the last pieces of a shared draw.
constexpr int kSpins = 1 << 17;

template <typename Ready>
void Spin(const Ready& ready) {
    for (int i = 0; i < kSpins && !ready(); ++i) {
    }
}

}  // namespace

BlockRing::BlockRing()
    : memory(static_cast<uint8_t*>(
          ::operator new (kSlots* kSlotBytes, std::align_val_t{kDirectAlignment}, std::nothrow))) {}

void BlockRing::AlignedFree::operator()(uint8_t* memory) const {
    ::operator delete (memory, std::align_val_t{kDirectAlignment});
}

uint8_t* BlockRing::FreeBuffer() {
    Spin([this] { return !Full(); });
    const MutexLock lock(mutex);
    while (!stopped && Full()) {
        changed.Wait(mutex);
    }
    return stopped ? nullptr : Slot(published.load(std::memory_order_relaxed));
}

void BlockRing::Publish(uint32_t size, const RandomSource& after) {
    {
        const MutexLock lock(mutex);
        const uint64_t slot = published.load(std::memory_order_relaxed) % kSlots;
        sizes[slot] = size;
        randomAfter[slot] = after;
        published.fetch_add(1, std::memory_order_release);
    }
    changed.SignalAll();
}

std::optional<BlockRing::Block> BlockRing::NextBlock(bool soon) {
    if (soon) {
        Spin([this] { return BlockReady(); });
    }
    const MutexLock lock(mutex);
    while (!stopped && !BlockReady()) {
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
        released.fetch_add(1, std::memory_order_release);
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
