#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "run/BlockRing.h"

namespace padmill {
namespace {

// Block b of a test run: its size and first byte, and the random source it leaves.
uint32_t SizeOf(uint32_t b) {
    return 1 + b % BlockRing::kSlotBytes;
}

RandomSource SourceAfter(uint32_t b) {
    RandomSource source;
    source.Seed(b);
    return source;
}

// Lets the other side run ahead: a side that yields between blocks is the slower one, so the
// other waits for a buffer or for a block, spinning or asleep.
void Dawdle(uint32_t yields) {
    for (uint32_t i = 0; i < yields; ++i) {
        std::this_thread::yield();
    }
}

// The blocks as the consumer took them, one line each where one is wrong.
std::vector<std::string> TakeBlocks(BlockRing& ring, uint32_t blocks, uint32_t yields) {
    std::vector<std::string> wrong;
    for (uint32_t b = 0; b < blocks; ++b) {
        const bool ready = ring.BlockReady();
        const std::optional<BlockRing::Block> block = ring.NextBlock();
        if (!block) {
            wrong.push_back("block " + std::to_string(b) + " missing");
            break;
        }
        Dawdle(yields);
        RandomSource expected = SourceAfter(b);
        RandomSource after = block->randomAfter;
        if (block->size != SizeOf(b) || block->data[0] != static_cast<uint8_t>(b) ||
            block->data[block->size - 1] != static_cast<uint8_t>(b) || after.Next() != expected.Next()) {
            wrong.push_back("block " + std::to_string(b) + (ready ? " (was ready)" : ""));
        }
        ring.Release();
    }
    return wrong;
}

// Many blocks through the two buffers, with either side the slower: every block arrives whole and
// in order with the random source it was published with, and the producer never fills a buffer
// the consumer still reads (its first and last bytes would change).
TEST(BlockRingTest, HandsOverEveryBlockInOrderWhicheverSideIsSlower) {
    struct Case {
        const char* name;
        uint32_t producerYields;
        uint32_t consumerYields;
    };
    constexpr uint32_t kBlocks = 300;
    for (const Case& c :
         std::vector<Case>{{"ProducerSlower", 50, 0}, {"ConsumerSlower", 0, 50}, {"Even", 0, 0}}) {
        BlockRing ring;
        ASSERT_TRUE(ring.Ready());
        std::thread producer([&] {
            for (uint32_t b = 0; b < kBlocks; ++b) {
                uint8_t* buffer = ring.FreeBuffer();
                ASSERT_NE(buffer, nullptr) << c.name;
                Dawdle(c.producerYields);
                std::memset(buffer, static_cast<int>(b & 0xFF), SizeOf(b));
                ring.Publish(SizeOf(b), SourceAfter(b));
            }
        });
        const std::vector<std::string> wrong = TakeBlocks(ring, kBlocks, c.consumerYields);
        producer.join();
        EXPECT_TRUE(wrong.empty()) << c.name << ": " << wrong.front();
    }
}

// Stop wakes a producer waiting for a buffer the consumer still holds, and a consumer waiting for
// a block that will never come; neither is handed anything afterwards.
TEST(BlockRingTest, StopWakesEitherSideWaiting) {
    for (const bool producerWaits : {true, false}) {
        BlockRing ring;
        ASSERT_TRUE(ring.Ready());
        std::thread waiting([&] {
            if (producerWaits) {
                for (uint32_t b = 0; b < BlockRing::kSlots; ++b) {
                    ASSERT_NE(ring.FreeBuffer(), nullptr);
                    ring.Publish(1, SourceAfter(b));
                }
                EXPECT_EQ(ring.FreeBuffer(), nullptr) << "every buffer full";
            } else {
                EXPECT_FALSE(ring.NextBlock().has_value()) << "no block published";
            }
        });
        if (producerWaits) {
            for (uint32_t b = 0; b < BlockRing::kSlots; ++b) {
                EXPECT_TRUE(ring.NextBlock().has_value());  // taken, never released
            }
        }
        ring.Stop();
        waiting.join();
        EXPECT_EQ(ring.FreeBuffer(), nullptr) << "producer waits: " << producerWaits;
        EXPECT_FALSE(ring.NextBlock().has_value()) << "producer waits: " << producerWaits;
    }
}

}  // namespace
}  // namespace padmill
