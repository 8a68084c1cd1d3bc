#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "content/RandomSource.h"
#include "platform/ThreadAnnotations.h"
#include "settings/FileBlock.h"

namespace padmill {

// Hands blocks from the thread that generates them to the thread that writes them, in order,
// through two 1 MiB buffers aligned for writing around the page cache. The generator fills the
// next free buffer while the writer writes an earlier one. Each block carries the random source as
// it stood once the block was made, so the writer knows where the blocks it took left it. One
// producer thread and one consumer thread; Stop may come from either.
class BlockRing {
public:
    // Two are enough for the generator to fill one while the other is written, and keep
    // padmill-cli under 8 MiB of resident memory.
    static constexpr size_t kSlots = 2;
    // A slot holds the largest block a generator writes.
    static constexpr size_t kSlotBytes = kBufferSize;

    struct Block {
        const uint8_t* data;
        uint32_t size;
        RandomSource randomAfter;
    };

    BlockRing();
    // false when the buffers could not be had; the ring must not be used then.
    bool Ready() const { return memory != nullptr; }

    // Producer: waits for a free buffer; nullptr once stopped. A writer slower than the
    // generator releases the next buffer within a fraction of a block's write, so the wait spins
    // for a while before it sleeps: waking a sleeping thread in a virtual machine can take longer
    // than the rest of the write, and the writer would then wait for the block in turn.
    uint8_t* FreeBuffer();
    // Producer: the buffer from FreeBuffer now holds size bytes for the consumer, made with the
    // random source ending at randomAfter.
    void Publish(uint32_t size, const RandomSource& randomAfter);

    // Consumer: whether the next block is published, so that NextBlock will not wait for it.
    bool BlockReady() const { return published.load(std::memory_order_acquire) > taken; }
    // Consumer: waits for the next block; nothing once stopped. A writer waits when the blocks are
    // made slower than they are written, and then its processor is better left to the threads
    // that draw them, so it sleeps at once unless soon: the block is a moment from published (the
    // writer drew a part of it), and a spin as FreeBuffer's saves the sleep and the wake-up.
    std::optional<Block> NextBlock(bool soon = false);
    // Consumer: done with the block from NextBlock; its buffer may be filled again.
    void Release();

    // Wakes both sides for good: no more buffers and blocks are handed out.
    void Stop();

private:
    struct AlignedFree {
        void operator()(uint8_t* memory) const;
    };

    uint8_t* Slot(uint64_t count) { return memory.get() + (count % kSlots) * kSlotBytes; }

    // Whether every buffer holds a block not yet released; the producer's own view.
    bool Full() const {
        return published.load(std::memory_order_relaxed) - released.load(std::memory_order_acquire) >= kSlots;
    }

    std::unique_ptr<uint8_t, AlignedFree> memory;
    Mutex mutex;
    CondVar changed;
    std::array<uint32_t, kSlots> sizes PADMILL_GUARDED_BY(mutex){};
    std::array<RandomSource, kSlots> randomAfter PADMILL_GUARDED_BY(mutex){};
    // The counts of blocks published and released change under the mutex, so that a sleeping
    // thread is woken, and are read without it by the other side's spin.
    std::atomic<uint64_t> published{0};
    std::atomic<uint64_t> released{0};
    uint64_t taken = 0;  // the consumer's alone
    bool stopped PADMILL_GUARDED_BY(mutex) = false;
};

}  // namespace padmill
