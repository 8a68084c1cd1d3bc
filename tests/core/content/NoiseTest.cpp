#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

#include "content/IsaLevel.h"
#include "content/Noise.h"
#include "content/NoiseKernels.h"
#include "content/NoiseReference.h"

// The noise against its plain twin in the tests: every instruction set's code this processor runs,
// whatever the active level, at any offset and length; the first bytes pinned, so that the stream
// stays what it is on every processor; and no two 4 KiB blocks of a long stretch alike.

namespace padmill {
namespace {

constexpr uint64_t kSeeds[] = {0, 1, 0x0123456789ABCDEFull, ~uint64_t{0}};

std::vector<uint8_t> NoiseOf(const noise::NoiseKernels& kernels, uint64_t seed, uint64_t offset, size_t n) {
    std::vector<uint8_t> bytes(n);
    noise::FillNoiseWith(kernels, seed, offset, bytes.data(), n);
    return bytes;
}

// The stream is fixed: these are its first bytes for seed 0, and bytes of a piece far out for
// another seed, the same on every processor and byte order.
TEST(NoiseTest, StreamIsPinned) {
    struct Pin {
        uint64_t seed;
        uint64_t offset;
        std::array<uint8_t, 16> bytes;
    };
    const Pin pins[] = {
        {0,
         0,
         {0xDF, 0x23, 0x0B, 0x49, 0x61, 0x5D, 0x17, 0x53, 0x69, 0xD3, 0x98, 0x3D, 0xFA, 0xE8, 0xC6, 0x6D}},
        {0,
         4096 + 8,
         {0xF6, 0xBA, 0x1F, 0x33, 0xDB, 0x8D, 0x1D, 0x31, 0xFE, 0x9A, 0x0F, 0x19, 0xB1, 0x2F, 0x00, 0xCF}},
        {0x0123456789ABCDEFull,
         (uint64_t{1} << 62) + 4032,
         {0x0F, 0xCB, 0xF9, 0xA0, 0xB8, 0xF1, 0xA9, 0x1B, 0x6B, 0x53, 0xE8, 0x07, 0x40, 0xEE, 0xA9, 0x80}},
    };
    for (const Pin& pin : pins) {
        const std::vector<uint8_t> twin = NoiseReference(pin.seed).Bytes(pin.offset, pin.bytes.size());
        EXPECT_TRUE(std::equal(twin.begin(), twin.end(), pin.bytes.begin()))
            << "seed " << pin.seed << " at " << pin.offset;
        std::vector<uint8_t> fast(pin.bytes.size());
        FillNoise(pin.seed, pin.offset, fast.data(), fast.size());
        EXPECT_TRUE(std::equal(fast.begin(), fast.end(), pin.bytes.begin()))
            << "seed " << pin.seed << " at " << pin.offset;
    }
}

// Whole pieces from several places of the stream, far ones too, where the piece number's high bits
// count.
TEST(NoiseTest, EverySetGivesTheTwinsBytes) {
    const uint64_t starts[] = {0, 7 * 4096, (uint64_t{1} << 40) * 4096,
                               ~uint64_t{0} / 4096 * 4096 - 3 * 4096};
    for (const noise::NoiseKernels& kernels : noise::ProcessorNoiseKernels()) {
        for (const uint64_t seed : kSeeds) {
            for (const uint64_t start : starts) {
                const std::vector<uint8_t> twin = NoiseReference(seed).Bytes(start, 3 * 4096);
                EXPECT_EQ(NoiseOf(kernels, seed, start, twin.size()), twin)
                    << kernels.name << ", seed " << seed << " at " << start;
            }
        }
    }
}

// Any range is the slice of the stream that it names: inside a piece, across pieces, at either end
// of one, of one byte or none.
TEST(NoiseTest, AnyRangeIsTheStreamsSlice) {
    struct Range {
        uint64_t offset;
        size_t n;
    };
    const Range ranges[] = {{0, 0},       {0, 1},     {5, 3},         {4095, 1},     {4095, 2},
                            {4090, 4100}, {1, 16383}, {8192, 4096},   {12288, 9000}, {100, 3 * 4096 + 37},
                            {4096, 1},    {63, 65},   {20000, 12000}, {0, 5 * 4096}};
    const std::vector<uint8_t> whole = NoiseReference(42).Bytes(0, 40000);
    for (const noise::NoiseKernels& kernels : noise::ProcessorNoiseKernels()) {
        for (const Range& range : ranges) {
            const std::vector<uint8_t> slice(whole.begin() + static_cast<long>(range.offset),
                                             whole.begin() + static_cast<long>(range.offset + range.n));
            EXPECT_EQ(NoiseOf(kernels, 42, range.offset, range.n), slice)
                << kernels.name << ": " << range.n << " bytes at " << range.offset;
        }
    }
}

// FillNoise uses the active level's set.
TEST(NoiseTest, ActiveSetIsTheActiveLevels) {
    const std::string_view name = noise::ActiveNoiseKernels().name;
    EXPECT_EQ(name, ActiveIsaLevel() == IsaLevel::kBaseline ? "portable" : IsaLevelName(ActiveIsaLevel()));
}

// Every 4 KiB block of the first GiB is hashed; blocks of equal hashes are compared.
TEST(NoiseTest, NoTwoBlocksOfAGibibyteAreAlike) {
    constexpr size_t kBlock = 4096;
    constexpr size_t kBuffer = size_t{1} << 20;
    constexpr uint64_t kStretch = uint64_t{1} << 30;
    constexpr uint64_t kSeed = 7;
    std::vector<uint8_t> buffer(kBuffer);
    std::vector<std::pair<uint64_t, uint64_t>> hashes;
    hashes.reserve(kStretch / kBlock);
    for (uint64_t offset = 0; offset < kStretch; offset += kBuffer) {
        FillNoise(kSeed, offset, buffer.data(), kBuffer);
        for (size_t at = 0; at < kBuffer; at += kBlock) {
            hashes.emplace_back(HashOfBytes(buffer.data() + at, kBlock), offset + at);
        }
    }
    std::sort(hashes.begin(), hashes.end());
    for (size_t i = 1; i < hashes.size(); ++i) {
        if (hashes[i].first != hashes[i - 1].first) {
            continue;
        }
        std::vector<uint8_t> first(kBlock);
        std::vector<uint8_t> second(kBlock);
        FillNoise(kSeed, hashes[i - 1].second, first.data(), kBlock);
        FillNoise(kSeed, hashes[i].second, second.data(), kBlock);
        EXPECT_NE(first, second) << "blocks at " << hashes[i - 1].second << " and " << hashes[i].second;
    }
}

}  // namespace
}  // namespace padmill
