#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "content/IsaLevel.h"
#include "content/NoiseKernels.h"
#include "content/NoiseShape.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define PADMILL_BENCH_X86 1
#else
#define PADMILL_BENCH_X86 0
#endif

// Throughput of the noise: the chosen generator's set of each level this processor has, and the
// candidates it was chosen from, each built for the same levels from one source in the compiler's
// generic vectors (AES from its own instructions). The candidates write their words in any order: only
// their speed is measured here. Each iteration fills one buffer of kBufferBytes on one thread.

namespace padmill {
namespace {

constexpr size_t kBufferBytes = 1 << 20;

void Report(benchmark::State& state, size_t perIteration, const char* label) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * perIteration));
    state.SetLabel(label);
}

template <typename Fill>
void Run(benchmark::State& state, const char* label, Fill fill) {
    std::vector<uint8_t> buffer(kBufferBytes);
    uint64_t offset = 0;
    for (auto _ : state) {
        fill(offset, buffer.data(), buffer.size());
        offset += buffer.size();
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    Report(state, kBufferBytes, label);
}

// The chosen generator: state.range(0) indexes the sets this processor runs.
void BM_Noise(benchmark::State& state) {
    const std::vector<noise::NoiseKernels> sets = noise::ProcessorNoiseKernels();
    if (static_cast<size_t>(state.range(0)) >= sets.size()) {
        state.SkipWithError("level not on this processor");
        return;
    }
    const noise::NoiseKernels kernels = sets[static_cast<size_t>(state.range(0))];
    Run(state, kernels.name,
        [&](uint64_t offset, uint8_t* out, size_t n) { noise::FillNoiseWith(kernels, 42, offset, out, n); });
}
BENCHMARK(BM_Noise)->DenseRange(0, 2);

// The shaped noise at the active level: range(0) compressible share, range(1) duplicate share.
void BM_ShapedNoise(benchmark::State& state) {
    const NoiseShape shape{
        42, {static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)), 4096}};
    Run(state, noise::ActiveNoiseKernels().name,
        [&](uint64_t offset, uint8_t* out, size_t n) { FillShapedNoise(shape, offset, out, n); });
}
BENCHMARK(BM_ShapedNoise)->Args({0, 0})->Args({50, 0})->Args({0, 50})->Args({50, 50});

// --- Candidates -----------------------------------------------------------------------------------

using U32x4 = uint32_t __attribute__((vector_size(16)));
using U32x8 = uint32_t __attribute__((vector_size(32)));
using U32x16 = uint32_t __attribute__((vector_size(64)));
using noise::U64x2;
using noise::U64x4;
using noise::U64x8;

// The products of the low 32 bits of each slot: the compiler does not see that the generic vectors'
// products are those, so the instructions are named (AVX-512 multiplies 64-bit slots itself). Not always
// inlined, which a function of another level cannot be: the callers flatten them in.
template <typename Vector>
inline void LowProducts(const Vector& a, uint64_t b, Vector& products) {
#if PADMILL_BENCH_X86
    if constexpr (sizeof(Vector) == 16) {
        products = reinterpret_cast<Vector>(
            _mm_mul_epu32(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(Vector{} + b)));
        return;
    }
#endif
    products = (a & 0xFFFFFFFFu) * b;
}
#if PADMILL_BENCH_X86
__attribute__((target("arch=x86-64-v3"))) inline void LowProducts(const U64x4& a, uint64_t b,
                                                                  U64x4& products) {
    products = reinterpret_cast<U64x4>(
        _mm256_mul_epu32(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(U64x4{} + b)));
}
#endif

// Philox4x32-10: Vector holds one 32-bit word of Width blocks in 64-bit slots, so that the 32 x 32 ->
// 64-bit products are what SSE2 and AVX2 multiply; Group registers are in flight. The high words of
// the slots are left as they come: the products read only the low ones.
template <typename Vector, uint32_t Group>
inline void PhiloxCode(uint64_t seed, uint64_t offset, uint8_t* out, size_t n) {
    constexpr uint32_t kBlocks = sizeof(Vector) / sizeof(uint64_t) * Group;
    constexpr size_t kPass = 16 * kBlocks;
    for (size_t at = 0; at < n; at += kPass) {
        uint64_t counters[2][kBlocks];
        for (uint32_t i = 0; i < kBlocks; ++i) {
            const uint64_t counter = (offset + at) / 16 + i;
            counters[0][i] = static_cast<uint32_t>(counter);
            counters[1][i] = counter >> 32;
        }
        Vector x[4][Group] = {};
        std::memcpy(x[0], counters[0], sizeof x[0]);
        std::memcpy(x[1], counters[1], sizeof x[1]);
        auto k0 = static_cast<uint32_t>(seed);
        auto k1 = static_cast<uint32_t>(seed >> 32);
        for (int round = 0; round < 10; ++round) {
#pragma GCC unroll 4
            for (uint32_t g = 0; g < Group; ++g) {
                Vector p0;
                Vector p1;
                LowProducts(x[0][g], 0xD2511F53u, p0);
                LowProducts(x[2][g], 0xCD9E8D57u, p1);
                x[0][g] = (p1 >> 32) ^ x[1][g] ^ k0;
                x[2][g] = (p0 >> 32) ^ x[3][g] ^ k1;
                x[1][g] = p1;
                x[3][g] = p0;
            }
            k0 += 0x9E3779B9u;
            k1 += 0xBB67AE85u;
        }
        // Two words a slot: the high word shifted up joins the low one.
        for (uint32_t g = 0; g < Group; ++g) {
            const Vector low = (x[0][g] & 0xFFFFFFFFu) | x[1][g] << 32;
            const Vector high = (x[2][g] & 0xFFFFFFFFu) | x[3][g] << 32;
            std::memcpy(out + at + (2 * g) * sizeof(Vector), &low, sizeof low);
            std::memcpy(out + at + (2 * g + 1) * sizeof(Vector), &high, sizeof high);
        }
    }
}

// ChaCha8: Vector holds one state word of Width blocks of 64 bytes.
template <typename Vector>
[[gnu::always_inline]] inline void QuarterRound(Vector& a, Vector& b, Vector& c, Vector& d) {
    a += b;
    d ^= a;
    d = (d << 16) | (d >> 16);
    c += d;
    b ^= c;
    b = (b << 12) | (b >> 20);
    a += b;
    d ^= a;
    d = (d << 8) | (d >> 24);
    c += d;
    b ^= c;
    b = (b << 7) | (b >> 25);
}

template <typename Vector>
[[gnu::always_inline]] inline void ChaChaCode(uint64_t seed, uint64_t offset, uint8_t* out, size_t n) {
    constexpr uint32_t kWidth = sizeof(Vector) / sizeof(uint32_t);
    constexpr size_t kPass = 64 * kWidth;
    for (size_t at = 0; at < n; at += kPass) {
        uint32_t words[16][kWidth];
        for (uint32_t w = 0; w < 16; ++w) {
            for (uint32_t i = 0; i < kWidth; ++i) {
                words[w][i] = static_cast<uint32_t>(seed >> (w % 2 * 32)) + w * 0x61707865u;
            }
        }
        for (uint32_t i = 0; i < kWidth; ++i) {
            const uint64_t block = (offset + at) / 64 + i;
            words[12][i] = static_cast<uint32_t>(block);
            words[13][i] = static_cast<uint32_t>(block >> 32);
        }
        Vector input[16];
        std::memcpy(input, words, sizeof input);
        Vector x[16];
        std::memcpy(x, input, sizeof x);
        for (int round = 0; round < 4; ++round) {
            QuarterRound(x[0], x[4], x[8], x[12]);
            QuarterRound(x[1], x[5], x[9], x[13]);
            QuarterRound(x[2], x[6], x[10], x[14]);
            QuarterRound(x[3], x[7], x[11], x[15]);
            QuarterRound(x[0], x[5], x[10], x[15]);
            QuarterRound(x[1], x[6], x[11], x[12]);
            QuarterRound(x[2], x[7], x[8], x[13]);
            QuarterRound(x[3], x[4], x[9], x[14]);
        }
        for (uint32_t w = 0; w < 16; ++w) {
            x[w] += input[w];
            std::memcpy(out + at + w * sizeof(Vector), &x[w], sizeof(Vector));
        }
    }
}

[[gnu::flatten]] void PhiloxBaseline(uint64_t seed, uint64_t offset, uint8_t* out, size_t n) {
    PhiloxCode<U64x2, 2>(seed, offset, out, n);
}
void ChaChaBaseline(uint64_t seed, uint64_t offset, uint8_t* out, size_t n) {
    ChaChaCode<U32x4>(seed, offset, out, n);
}
#if PADMILL_BENCH_X86
[[gnu::flatten]] __attribute__((target("arch=x86-64-v3"))) void PhiloxAvx2(uint64_t seed, uint64_t offset,
                                                                           uint8_t* out, size_t n) {
    PhiloxCode<U64x4, 2>(seed, offset, out, n);
}
[[gnu::flatten]] __attribute__((target("arch=x86-64-v4"))) void PhiloxAvx512(uint64_t seed, uint64_t offset,
                                                                             uint8_t* out, size_t n) {
    PhiloxCode<U64x8, 2>(seed, offset, out, n);
}
__attribute__((target("arch=x86-64-v3"))) void ChaChaAvx2(uint64_t seed, uint64_t offset, uint8_t* out,
                                                          size_t n) {
    ChaChaCode<U32x8>(seed, offset, out, n);
}
__attribute__((target("arch=x86-64-v4"))) void ChaChaAvx512(uint64_t seed, uint64_t offset, uint8_t* out,
                                                            size_t n) {
    ChaChaCode<U32x16>(seed, offset, out, n);
}

// AES-128 in counter mode, eight blocks in flight; the round keys are made from the seed without
// the key schedule, which costs nothing per byte.
__attribute__((target("sse2,aes"))) void AesCtr(uint64_t seed, uint64_t offset, uint8_t* out, size_t n) {
    __m128i keys[11];
    for (int r = 0; r < 11; ++r) {
        keys[r] = _mm_set_epi64x(static_cast<int64_t>(noise::Mix64(seed + r)), static_cast<int64_t>(r));
    }
    for (size_t at = 0; at < n; at += 128) {
        __m128i x[8];
        for (int i = 0; i < 8; ++i) {
            x[i] = _mm_xor_si128(_mm_set_epi64x(0, static_cast<int64_t>((offset + at) / 16 + i)), keys[0]);
        }
        for (int r = 1; r < 10; ++r) {
            for (__m128i& block : x) {
                block = _mm_aesenc_si128(block, keys[r]);
            }
        }
        for (int i = 0; i < 8; ++i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at) + i, _mm_aesenclast_si128(x[i], keys[10]));
        }
    }
}

// The same with VAES, two blocks a register.
__attribute__((target("arch=x86-64-v3,vaes"))) void AesCtrVaes(uint64_t seed, uint64_t offset, uint8_t* out,
                                                               size_t n) {
    __m256i keys[11];
    for (int r = 0; r < 11; ++r) {
        keys[r] = _mm256_set1_epi64x(static_cast<int64_t>(noise::Mix64(seed + r)));
    }
    for (size_t at = 0; at < n; at += 256) {
        __m256i x[8];
        for (int i = 0; i < 8; ++i) {
            const auto block = static_cast<int64_t>((offset + at) / 16 + 2 * i);
            x[i] = _mm256_xor_si256(_mm256_set_epi64x(0, block + 1, 0, block), keys[0]);
        }
        for (int r = 1; r < 10; ++r) {
            for (__m256i& pair : x) {
                pair = _mm256_aesenc_epi128(pair, keys[r]);
            }
        }
        for (int i = 0; i < 8; ++i) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at) + i,
                                _mm256_aesenclast_epi128(x[i], keys[10]));
        }
    }
}
#endif

using CandidateCode = void (*)(uint64_t seed, uint64_t offset, uint8_t* out, size_t n);

struct Candidate {
    const char* label;
    CandidateCode code;
    IsaLevel level;
    const char* feature;  // a processor feature needed beyond the level, or null
};

const std::vector<Candidate>& Candidates() {
    static const std::vector<Candidate> candidates = {
        {"philox4x32-10 baseline", PhiloxBaseline, IsaLevel::kBaseline, nullptr},
        {"chacha8 baseline", ChaChaBaseline, IsaLevel::kBaseline, nullptr},
#if PADMILL_BENCH_X86
        {"philox4x32-10 avx2", PhiloxAvx2, IsaLevel::kAvx2, nullptr},
        {"philox4x32-10 avx512", PhiloxAvx512, IsaLevel::kAvx512, nullptr},
        {"chacha8 avx2", ChaChaAvx2, IsaLevel::kAvx2, nullptr},
        {"chacha8 avx512", ChaChaAvx512, IsaLevel::kAvx512, nullptr},
        {"aes-ctr aes-ni", AesCtr, IsaLevel::kBaseline, "aes"},
        {"aes-ctr vaes avx2", AesCtrVaes, IsaLevel::kAvx2, "vaes"},
#endif
    };
    return candidates;
}

bool ProcessorRuns(const Candidate& candidate) {
    if (candidate.level > ProcessorIsaLevel()) {
        return false;
    }
#if PADMILL_BENCH_X86
    if (candidate.feature != nullptr) {
        return std::strcmp(candidate.feature, "aes") == 0 ? __builtin_cpu_supports("aes")
                                                          : __builtin_cpu_supports("vaes");
    }
#endif
    return true;
}

void BM_Candidate(benchmark::State& state) {
    const auto index = static_cast<size_t>(state.range(0));
    if (index >= Candidates().size() || !ProcessorRuns(Candidates()[index])) {
        state.SkipWithError("not on this processor");
        return;
    }
    const Candidate& candidate = Candidates()[index];
    Run(state, candidate.label,
        [&](uint64_t offset, uint8_t* out, size_t n) { candidate.code(42, offset, out, n); });
}
BENCHMARK(BM_Candidate)->DenseRange(0, 7);

}  // namespace
}  // namespace padmill
