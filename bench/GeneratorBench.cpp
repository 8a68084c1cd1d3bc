#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "content/RandomLanesKernels.h"
#include "settings/Velloxinfo.h"

// Throughput of every generator as the worker uses it: mega blocks into the run's one buffer. memset
// and memcpy of the same buffer give the machine's ceiling for comparison. The Lanes rows run each
// instruction set's random code this processor has in one process, whatever PADMILL_ISA says: the
// label names the set.

namespace padmill {
namespace {

enum Generator { kSequentialText, kRandomText, kCountingBytes, kRandomBytes, kByteFormat };

// Pool codes of a 10-character pool: tab, newline and the digits 0 to 7.
bool InTenCharacterPool(uint8_t code) {
    return code == 9 || code == 10 || (code >= '0' && code <= '7');
}

// state.range(0): generator, range(1): newline type, range(2): kilo size, range(3): 1 = 10-character pool.
void BM_Generator(benchmark::State& state) {
    VelloxCommonInfo info;
    info.SetNewlineType(static_cast<NewlineStyle>(state.range(1)));
    info.SetKiloSize(static_cast<KiloSize>(state.range(2)));
    info.SetByteFormatCode(0xAB);
    if (state.range(3) == 1) {
        for (CharTableEntry& entry : info.GetCharTable()) {
            entry.enabled = InTenCharacterPool(entry.code) ? 1 : 0;
        }
    }
    info.RebuildCharPool();
    std::vector<uint8_t> buffer(kBufferSize);
    uint64_t bytes = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
            case kSequentialText:
                bytes += info.FillSequentialText(buffer.data(), FileBlock::Mega(), false);
                break;
            case kRandomText:
                bytes += info.FillRandomText(buffer.data(), FileBlock::Mega(), false);
                break;
            case kCountingBytes:
                bytes += info.FillCountingBytes(buffer.data(), FileBlock::Mega());
                break;
            case kRandomBytes:
                bytes += info.FillRandomBytes(buffer.data(), FileBlock::Mega());
                break;
            default:
                bytes += info.FillByteFormat(buffer.data(), FileBlock::Mega());
                break;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

enum LaneWork { kLowBytes, kPoolBytes, kPairedText, kPlacedPairs };

// state.range(0): index of the instruction set (plainest first), range(1): the work. Pool bytes
// and CR LF text use the default pool of 97 characters; CR LF text is made in calls of 1024 bytes
// as kilo blocks make it, drawn call by call or, placed pairs, placed from pool bytes drawn before
// the timing (the placing pass alone).
void BM_Lanes(benchmark::State& state) {
    const std::vector<lanes::LaneKernels> sets = lanes::ProcessorLaneKernels();
    const auto index = static_cast<size_t>(state.range(0));
    if (index >= sets.size()) {
        state.SkipWithError("this processor has no such instruction set");
        return;
    }
    const lanes::LaneKernels& kernels = sets[index];
    state.SetLabel(kernels.name);
    std::vector<uint8_t> characters;
    for (const CharTableEntry& entry : DefaultCharTable()) {
        characters.push_back(entry.code);
    }
    PoolBytes pool;
    SetPoolBytes(pool, characters.data(), static_cast<uint32_t>(characters.size()));
    std::vector<uint8_t> buffer(kBufferSize);
    uint32_t random = 1;
    std::vector<uint8_t> drawn(kBufferSize);
    kernels.poolByteGroups(random, drawn.data(), kBufferSize / lanes::kGroupDraws, pool);
    for (auto _ : state) {
        switch (state.range(1)) {
            case kLowBytes:
                kernels.lowByteGroups(random, buffer.data(), kBufferSize / lanes::kGroupDraws);
                break;
            case kPoolBytes:
                kernels.poolByteGroups(random, buffer.data(), kBufferSize / lanes::kGroupDraws, pool);
                break;
            case kPlacedPairs: {
                uint8_t pendingLf = 0;
                kernels.pairedPlace(drawn.data(), buffer.data(), 1024, kBufferSize / 1024, pendingLf);
                break;
            }
            default:
                for (uint32_t call = 0; call < kBufferSize / 1024; ++call) {
                    uint8_t* out = buffer.data() + call * 1024;
                    if (kernels.pairedGroups != nullptr) {
                        kernels.pairedGroups(random, out, 1024, pool);
                    } else {
                        lanes::DrawPairedGroupsWith(kernels, random, out, 1024, pool);
                    }
                }
                break;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}

void BM_Memset(benchmark::State& state) {
    std::vector<uint8_t> buffer(kBufferSize);
    uint8_t value = 0;
    for (auto _ : state) {
        std::memset(buffer.data(), ++value, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> source(kBufferSize, 0x5A);
    std::vector<uint8_t> buffer(kBufferSize);
    for (auto _ : state) {
        std::memcpy(buffer.data(), source.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBufferSize);
}

BENCHMARK(BM_Memset)->Name("memset");
BENCHMARK(BM_Memcpy)->Name("memcpy");
BENCHMARK(BM_Generator)->Name("SequentialTextLf")->Args({kSequentialText, 0, 1024, 0});
BENCHMARK(BM_Generator)->Name("SequentialTextCr")->Args({kSequentialText, 1, 1024, 0});
BENCHMARK(BM_Generator)->Name("SequentialTextCrLf")->Args({kSequentialText, 2, 1024, 0});
BENCHMARK(BM_Generator)->Name("RandomTextLf")->Args({kRandomText, 0, 1024, 0});
BENCHMARK(BM_Generator)->Name("RandomTextCr")->Args({kRandomText, 1, 1024, 0});
BENCHMARK(BM_Generator)->Name("RandomTextCrLf")->Args({kRandomText, 2, 1024, 0});
BENCHMARK(BM_Generator)->Name("RandomTextLfTenCharacters")->Args({kRandomText, 0, 1024, 1});
BENCHMARK(BM_Generator)->Name("RandomTextCrTenCharacters")->Args({kRandomText, 1, 1024, 1});
BENCHMARK(BM_Generator)->Name("RandomTextCrLfTenCharacters")->Args({kRandomText, 2, 1024, 1});
BENCHMARK(BM_Generator)->Name("CountingBytesKilo1024")->Args({kCountingBytes, 0, 1024, 0});
BENCHMARK(BM_Generator)->Name("CountingBytesKilo1000")->Args({kCountingBytes, 0, 1000, 0});
BENCHMARK(BM_Generator)->Name("RandomBytes")->Args({kRandomBytes, 0, 1024, 0});
BENCHMARK(BM_Generator)->Name("ByteFormat")->Args({kByteFormat, 0, 1024, 0});
BENCHMARK(BM_Lanes)->Name("LanesRandomBytes")->ArgsProduct({{0, 1, 2, 3}, {kLowBytes}});
BENCHMARK(BM_Lanes)->Name("LanesPoolBytes")->ArgsProduct({{0, 1, 2, 3}, {kPoolBytes}});
BENCHMARK(BM_Lanes)->Name("LanesCrLfText")->ArgsProduct({{0, 1, 2, 3}, {kPairedText}});
BENCHMARK(BM_Lanes)->Name("LanesCrLfPlacing")->ArgsProduct({{0, 1, 2, 3}, {kPlacedPairs}});

}  // namespace
}  // namespace padmill
