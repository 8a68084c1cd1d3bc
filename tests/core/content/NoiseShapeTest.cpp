#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "content/Noise.h"
#include "content/NoiseKernels.h"
#include "content/NoiseReference.h"
#include "content/NoiseShape.h"

// The shaped noise: its bytes against the plain twin, the exact shares its layout gives, and the
// duplicates as a deduplicating store would count them on the block grid and on coarser ones.

namespace padmill {
namespace {

std::vector<uint8_t> ShapedOf(const NoiseShape& shape, uint64_t offset, size_t n) {
    std::vector<uint8_t> bytes(n);
    FillShapedNoise(shape, offset, bytes.data(), n);
    return bytes;
}

TEST(NoiseShapeTest, ValidShares) {
    struct Case {
        NoiseShares shares;
        bool valid;
    };
    const Case cases[] = {
        {{0, 0, 4096}, true},      {{99, 99, 512}, true},   {{50, 50, 1u << 20}, true},
        {{100, 0, 4096}, false},   {{0, 100, 4096}, false}, {{0, 0, 256}, false},
        {{0, 0, 2u << 20}, false}, {{0, 0, 4095}, false},   {{0, 0, 0}, false},
        {{0, 0, 3 * 4096}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidNoiseShares(c.shares), c.valid)
            << c.shares.compressiblePercent << " " << c.shares.duplicatePercent << " " << c.shares.blockBytes;
    }
}

TEST(NoiseShapeTest, UnshapedIsThePlainNoise) {
    std::vector<uint8_t> plain(50000);
    FillNoise(9, 777, plain.data(), plain.size());
    EXPECT_EQ(ShapedOf({9, {0, 0, 512}}, 777, plain.size()), plain);
    EXPECT_EQ(ShapedOf({9, {0, 0, 1u << 20}}, 777, plain.size()), plain);
}

// The twin makes each byte from the layout's definition; ranges cut blocks and chunks anywhere.
TEST(NoiseShapeTest, ShapedBytesAreTheTwins) {
    struct Case {
        NoiseShape shape;
        uint64_t offset;
        size_t n;
    };
    const Case cases[] = {
        {{3, {25, 0, 4096}}, 0, 3 * 4096},          {{3, {90, 0, 512}}, 100, 5000},
        {{3, {0, 50, 512}}, 0, 64 * 512},           {{3, {0, 90, 4096}}, 4000, 30 * 4096},
        {{3, {50, 50, 8192}}, 8191, 6 * 8192},      {{3, {75, 25, 65536}}, 3 * 65536 - 5, 65536 + 9},
        {{3, {99, 99, 512}}, 1000 * 512 + 7, 3000}, {{3, {10, 10, 1u << 20}}, (5u << 20) - 4096, 12288},
    };
    for (const Case& c : cases) {
        const NoiseReference twin(c.shape.seed);
        EXPECT_EQ(ShapedOf(c.shape, c.offset, c.n),
                  twin.ShapedBytes(c.shape.shares.compressiblePercent, c.shape.shares.duplicatePercent,
                                   c.shape.shares.blockBytes, c.offset, c.n))
            << c.shape.shares.compressiblePercent << "/" << c.shape.shares.duplicatePercent << " at "
            << c.offset;
    }
}

// The first n blocks hold exactly floor(n P / 100) duplicates, the first block none, and a
// duplicate copies a distinct block of the last kDuplicateWindow before it.
TEST(NoiseShapeTest, DuplicateShareIsExact) {
    for (const uint32_t percent : {0u, 1u, 10u, 25u, 50u, 75u, 90u, 99u}) {
        const NoiseShape shape{5, {0, percent, 4096}};
        EXPECT_FALSE(IsDuplicateBlock(percent, 0));
        uint64_t duplicates = 0;
        uint64_t distinct = 0;
        for (uint64_t block = 0; block < 20000; ++block) {
            const uint64_t source = DistinctSourceOf(shape, block);
            if (IsDuplicateBlock(percent, block)) {
                ++duplicates;
                ASSERT_LT(source, distinct) << percent << "% block " << block;
                ASSERT_LE(distinct - source, kDuplicateWindow) << percent << "% block " << block;
            } else {
                ASSERT_EQ(source, distinct++) << percent << "% block " << block;
            }
            ASSERT_EQ(duplicates, (block + 1) * percent / 100) << percent << "% block " << block;
        }
    }
}

// The fresh bytes of a chunk: what round(chunk P / 100) removable bytes leave.
TEST(NoiseShapeTest, CompressibleShareIsExact) {
    struct Case {
        uint32_t chunk;
        uint32_t percent;
        uint32_t fresh;
    };
    const Case cases[] = {{4096, 0, 4096}, {4096, 10, 3686}, {4096, 50, 2048}, {4096, 90, 410},
                          {4096, 99, 41},  {512, 25, 384},   {512, 99, 5},     {512, 1, 507}};
    for (const Case& c : cases) {
        EXPECT_EQ(FreshBytesOfChunk(c.chunk, c.percent), c.fresh) << c.chunk << " " << c.percent;
    }
}

// Distinct blocks counted by the hash of their content, as a deduplicating store would: on the grid, exactly
// the share the layout gives; on a grid of twice or eight times the block, no more. Chunks repeating their
// fresh bytes keep the blocks apart.
TEST(NoiseShapeTest, DuplicatesCountedByContent) {
    constexpr uint64_t kFileBytes = uint64_t{16} << 20;
    for (const uint32_t blockBytes : {512u, 4096u, 65536u}) {
        for (const uint32_t duplicatePercent : {0u, 30u, 90u}) {
            const NoiseShape shape{11, {50, duplicatePercent, blockBytes}};
            const std::vector<uint8_t> file = ShapedOf(shape, 0, kFileBytes);
            for (const uint32_t factor : {1u, 2u, 8u}) {
                const uint64_t grid = uint64_t{blockBytes} * factor;
                std::unordered_set<uint64_t> seen;
                for (uint64_t at = 0; at < kFileBytes; at += grid) {
                    seen.insert(HashOfBytes(file.data() + at, grid));
                }
                const uint64_t blocks = kFileBytes / grid;
                const uint64_t duplicates = blocks - seen.size();
                if (factor == 1) {
                    EXPECT_EQ(duplicates, blocks * duplicatePercent / 100)
                        << blockBytes << " " << duplicatePercent;
                } else {
                    EXPECT_LE(duplicates * 100, blocks * duplicatePercent)
                        << blockBytes << " x" << factor << " " << duplicatePercent;
                }
            }
        }
    }
}

}  // namespace
}  // namespace padmill
