/*
 * Turns the arguments into a checked shape, then streams it through one buffer; the exit code is 2
 * for bad arguments and 1 when output fails.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/NoiseShape.h"

// Writes shaped noise to standard output, for the compressors and deduplicating tools that measure
// it: noise_shape_writer BYTES COMPRESSIBLE% DUPLICATE% [BLOCK [SEED]].

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: %s BYTES COMPRESSIBLE%% DUPLICATE%% [BLOCK [SEED]]\n", argv[0]);
        return 2;
    }
    const uint64_t total = std::strtoull(argv[1], nullptr, 10);
    padmill::NoiseShape shape;
    shape.shares.compressiblePercent = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    shape.shares.duplicatePercent = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    shape.shares.blockBytes = argc > 4 ? static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 4096;
    shape.seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
    if (!padmill::IsValidNoiseShares(shape.shares)) {
        std::fprintf(stderr, "%s: shares 0 to 99, block a power of two from 512 to 1048576\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> buffer(size_t{1} << 20);
    for (uint64_t offset = 0; offset < total;) {
        // The last pass may be short: 1572864 bytes go out as 1048576 and then 524288. Passing the
        // running offset keeps the output one continuous stream across buffers.
        const size_t n = total - offset < buffer.size() ? static_cast<size_t>(total - offset) : buffer.size();
        padmill::FillShapedNoise(shape, offset, buffer.data(), n);
        if (std::fwrite(buffer.data(), 1, n, stdout) != n) {
            std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(errno));
            return 1;
        }
        offset += n;
    }
    // stdio may still hold the last bytes, so a full disk can show up only at this flush; without
    // the check, truncated output would be reported as success.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
