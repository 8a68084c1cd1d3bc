#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Velloxinfo.h"

// Throughput of every generator as the worker uses it: mega blocks into the run's one buffer. memset
// and memcpy of the same buffer give the machine's ceiling for comparison.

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
                bytes += info.FillSequentialTextMega(buffer.data(), false);
                break;
            case kRandomText:
                bytes += info.FillRandomTextMega(buffer.data(), false);
                break;
            case kCountingBytes:
                bytes += info.FillCountingBytesMega(buffer.data());
                break;
            case kRandomBytes:
                bytes += info.FillRandomBytesMega(buffer.data());
                break;
            default:
                bytes += info.FillByteFormatMega(buffer.data());
                break;
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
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

}  // namespace
}  // namespace padmill
