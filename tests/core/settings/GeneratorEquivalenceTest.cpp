#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "content/DrawTeam.h"
#include "settings/ReferenceGenerators.h"
#include "settings/Velloxinfo.h"

// The fast generators of VelloxCommonInfo against the plain reference: the same bytes and the same
// running state after every call, over random block structures the way the worker makes them.

namespace padmill {

void PrintTo(const GeneratorTwin& twin, std::ostream* out) {
    *out << twin.name;
}

namespace {

struct Call {
    FileBlock block;
    uint8_t lastBlock;
};

struct PoolCase {
    const char* name;
    std::vector<uint8_t> codes;  // enabled table codes, in table order
};

std::vector<uint8_t> RangeOfCodes(uint8_t first, uint8_t last) {
    std::vector<uint8_t> codes;
    for (int code = first; code <= last; ++code) {
        codes.push_back(static_cast<uint8_t>(code));
    }
    return codes;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> front, const std::vector<uint8_t>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

const PoolCase kPools[] = {
    {"OneCharacter", {'A'}},
    {"OnlyNewline", {10}},
    {"NewlineFirstOfTwo", {10, 'A'}},
    {"NewlineLastOfTwo", {9, 10}},
    {"TwoWithoutNewline", {'A', 'B'}},
    {"NewlineFirstOfThree", {10, 'A', 'B'}},
    {"NewlineMiddleOfThree", {9, 10, 'A'}},
    {"TenWithNewline", Joined({9, 10}, RangeOfCodes('0', '7'))},
    {"TenWithoutNewline", RangeOfCodes('0', '9')},
    {"FullTable", Joined({9, 10}, RangeOfCodes(32, 126))},
    {"FullTableWithoutNewline", Joined({9}, RangeOfCodes(32, 126))},
};

void PrintTo(const PoolCase& pool, std::ostream* out) {
    *out << pool.name;
}

constexpr uint32_t kSeed = 20261215;
// Shares that cut the small blocks of duplicates and their chunks anywhere a call may end.
constexpr NoiseShares kNoiseShares{25, 50, 512};

// Holds the fast record and the reference, set up alike, and runs the same calls on both.
class GeneratorPair {
public:
    GeneratorPair(const std::vector<uint8_t>& codes, uint8_t newlineType, int16_t kiloSize,
                  uint8_t byteCode) {
        for (CharTableEntry& entry : info.GetCharTable()) {
            entry.enabled = std::find(codes.begin(), codes.end(), entry.code) != codes.end() ? 1 : 0;
        }
        info.RebuildCharPool();
        info.SetNewlineType(static_cast<NewlineStyle>(newlineType));
        info.SetKiloSize(static_cast<KiloSize>(kiloSize));
        info.SetByteFormatCode(byteCode);
        info.SetNoiseShares(kNoiseShares);
        info.SeedRandom(kSeed);
        info.ResetGenerators();
        reference.charPool = codes;
        reference.newlineType = newlineType;
        reference.kiloSize = static_cast<uint32_t>(kiloSize);
        reference.byteFormatCode = byteCode;
        reference.noiseShares = kNoiseShares;
        reference.randomSource.Seed(kSeed);
    }

    // Runs one call on both and reports the first difference in the bytes or in the draws made.
    testing::AssertionResult Run(const GeneratorTwin& twin, const Call& call) {
        // One byte past the call too: nothing may be written behind the bytes asked for.
        const uint32_t compared = std::min<uint32_t>(call.block.Bytes(reference.kiloSize) + 1, kBufferSize);
        std::memset(fast.data(), 0xEE, compared);
        std::memset(plain.data(), 0xEE, compared);
        const uint32_t fastCount = twin.fast(info, fast.data(), call.block, call.lastBlock != 0);
        const uint32_t plainCount = twin.plain(reference, plain.data(), call.block, call.lastBlock != 0);
        if (fastCount != plainCount) {
            return testing::AssertionFailure() << "returned " << fastCount << " instead of " << plainCount;
        }
        if (std::memcmp(plain.data(), fast.data(), compared) != 0) {
            const auto mismatch = std::mismatch(plain.begin(), plain.begin() + compared, fast.begin());
            return testing::AssertionFailure()
                   << "byte " << (mismatch.first - plain.begin()) << " is " << int(*mismatch.second)
                   << " instead of " << int(*mismatch.first);
        }
        return SameDraws();
    }

    // Drawing once from each copy of the source shows whether both made the same number of draws.
    // The rest of the running state shows in the bytes of the calls that follow.
    testing::AssertionResult SameDraws() {
        RandomSource probe = reference.randomSource;
        const int32_t expected = probe.Next();
        const int32_t actual = info.NextRandom();
        (void)reference.randomSource.Next();
        if (actual != expected) {
            return testing::AssertionFailure() << "the random source has run out of step";
        }
        return testing::AssertionSuccess();
    }

    // The fast record's long draws go to team's threads from now on.
    void ShareDraws(DrawTeam& team) { info.SetDrawTeam(&team); }

    void ResetBoth() {
        info.ResetGenerators();
        reference.textPosition = 0;
        reference.pendingLf = 0;
        reference.binaryCounter = 0;
        reference.noiseOffset = 0;
    }

private:
    VelloxCommonInfo info;
    ReferenceGenerators reference;
    std::vector<uint8_t> fast = std::vector<uint8_t>(kBufferSize);
    std::vector<uint8_t> plain = std::vector<uint8_t>(kBufferSize);
};

// A rest call's size: mostly the small counts around a CR LF, a lane width or a pool round, sometimes
// anything up to a few kilo blocks.
uint32_t RandomRestBytes(std::mt19937& structure) {
    if (structure() % 2 == 0) {
        return structure() % 40;
    }
    return structure() % 5000;
}

// One file as calls: mega blocks are rare, as each costs the reference a million slots; lastBlock
// falls on the file's last call, and now and then on a call in the middle as well.
std::vector<Call> RandomFile(std::mt19937& structure) {
    std::vector<Call> calls(1 + structure() % 6);
    for (Call& call : calls) {
        const uint32_t pick = structure() % 24;
        call.block = pick == 0   ? FileBlock::Mega()
                     : pick < 12 ? FileBlock::Kilo()
                                 : FileBlock::Rest(RandomRestBytes(structure));
        call.lastBlock = structure() % 5 == 0 ? 1 : 0;
    }
    calls.back().lastBlock = 1;
    return calls;
}

std::string Describe(const Call& call) {
    const FileBlock::Kind kind = call.block.kind;
    const char* name = kind == FileBlock::Kind::kMega   ? "mega"
                       : kind == FileBlock::Kind::kKilo ? "kilo"
                                                        : "rest";
    return std::string(name) + "(" + std::to_string(call.block.restBytes) + ", last " +
           std::to_string(call.lastBlock) + ")";
}

// Runs several files of random structure; the worker resets the generators after every file.
void ExpectSameOverRandomFiles(GeneratorPair& pair, const GeneratorTwin& content, uint32_t structureSeed,
                               int files) {
    // A mega block that ends the file after a call of one byte, so that its start is shifted.
    for (const Call& call : {Call{FileBlock::Rest(1), 0}, Call{FileBlock::Mega(), 1}}) {
        ASSERT_TRUE(pair.Run(content, call)) << "mega block ending a file: " << Describe(call);
    }
    pair.ResetBoth();
    std::mt19937 structure(structureSeed);
    for (int file = 0; file < files; ++file) {
        std::string history;
        for (const Call& call : RandomFile(structure)) {
            history += ' ';
            history += Describe(call);
            ASSERT_TRUE(pair.Run(content, call)) << "file " << file << ", calls:" << history;
        }
        if (structure() % 4 != 0) {
            pair.ResetBoth();
        }
    }
}

using TextCase = std::tuple<PoolCase, uint8_t, int16_t>;

class TextGeneratorEquivalence : public testing::TestWithParam<TextCase> {};

TEST_P(TextGeneratorEquivalence, SequentialTextMatchesThePlainForm) {
    const auto& [pool, newlineType, kiloSize] = GetParam();
    GeneratorPair pair(pool.codes, newlineType, kiloSize, 0);
    ExpectSameOverRandomFiles(pair, TwinNamed("SequentialText"), kSeed + newlineType + kiloSize, 10);
}

TEST_P(TextGeneratorEquivalence, RandomTextMatchesThePlainForm) {
    const auto& [pool, newlineType, kiloSize] = GetParam();
    GeneratorPair pair(pool.codes, newlineType, kiloSize, 0);
    ExpectSameOverRandomFiles(pair, TwinNamed("RandomText"), kSeed + 7 * newlineType + kiloSize, 10);
}

// Every call size from 0 up to two pool rounds, one after the other without a reset: every start
// position meets every end position, owed LF and final slot included.
TEST_P(TextGeneratorEquivalence, EveryShortCallSizeMatchesThePlainForm) {
    const auto& [pool, newlineType, kiloSize] = GetParam();
    GeneratorPair pair(pool.codes, newlineType, kiloSize, 0);
    for (const char* content : {"SequentialText", "RandomText"}) {
        for (uint32_t n = 0; n <= 2 * pool.codes.size() + 3; ++n) {
            for (const uint8_t lastBlock : {0, 1, 0}) {
                ASSERT_TRUE(pair.Run(TwinNamed(content), {FileBlock::Rest(n), lastBlock}))
                    << content << ", n " << n << ", lastBlock " << int(lastBlock);
            }
        }
    }
}

std::string TextCaseName(const testing::TestParamInfo<TextCase>& info) {
    const auto& [pool, newlineType, kiloSize] = info.param;
    const char* styles[] = {"Lf", "Cr", "CrLf"};
    std::ostringstream name;
    name << pool.name << styles[newlineType] << "Kilo" << kiloSize;
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(PoolsStylesAndKiloSizes, TextGeneratorEquivalence,
                         testing::Combine(testing::ValuesIn(kPools), testing::Values<uint8_t>(0, 1, 2),
                                          testing::Values<int16_t>(1024, 1000)),
                         TextCaseName);

using SharedCase = std::tuple<uint32_t, uint8_t, int16_t>;

class SharedDrawEquivalence : public testing::TestWithParam<SharedCase> {};

// Threads share only the long draws of mega blocks: files of mega blocks, shifted by short calls
// and cut by file ends, owed LFs of CR LF text included, with newlines rare, common and half of all.
TEST_P(SharedDrawEquivalence, RandomContentMatchesThePlainForm) {
    const auto& [threads, newlineType, kiloSize] = GetParam();
    const std::vector<Call> calls{{FileBlock::Mega(), 0},
                                  {FileBlock::Rest(37), 0},
                                  {FileBlock::Mega(), 0},
                                  {FileBlock::Kilo(), 0},
                                  {FileBlock::Mega(), 1}};
    for (const char* content : {"RandomText", "RandomBytes"}) {
        for (const std::vector<uint8_t>& pool :
             {Joined({9, 10}, RangeOfCodes(32, 126)), std::vector<uint8_t>{10, 'A'},
              Joined({9, 10}, RangeOfCodes('0', '7'))}) {
            GeneratorPair pair(pool, newlineType, kiloSize, 0);
            DrawTeam team(threads);
            pair.ShareDraws(team);
            for (int file = 0; file < 2; ++file) {
                for (const Call& call : calls) {
                    ASSERT_TRUE(pair.Run(TwinNamed(content), call))
                        << content << ", file " << file << ", " << Describe(call);
                }
                pair.ResetBoth();
            }
        }
    }
}

std::string SharedCaseName(const testing::TestParamInfo<SharedCase>& info) {
    const auto& [threads, newlineType, kiloSize] = info.param;
    const char* styles[] = {"Lf", "Cr", "CrLf"};
    std::ostringstream name;
    name << threads << "Threads" << styles[newlineType] << "Kilo" << kiloSize;
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(ThreadsStylesAndKiloSizes, SharedDrawEquivalence,
                         testing::Combine(testing::Values<uint32_t>(2, 3, 7),
                                          testing::Values<uint8_t>(0, 1, 2),
                                          testing::Values<int16_t>(1024, 1000)),
                         SharedCaseName);

// Every kind of content that is not text, with a pool of one character and a byte code of 0xAB.
std::vector<GeneratorTwin> ByteTwins() {
    std::vector<GeneratorTwin> twins;
    for (const GeneratorTwin& twin : GeneratorTwins()) {
        if (!twin.text) {
            twins.push_back(twin);
        }
    }
    return twins;
}

using BinaryCase = std::tuple<GeneratorTwin, int16_t>;

class BinaryGeneratorEquivalence : public testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryGeneratorEquivalence, MatchesThePlainForm) {
    const auto& [twin, kiloSize] = GetParam();
    GeneratorPair pair({'A'}, 0, kiloSize, 0xAB);
    ExpectSameOverRandomFiles(pair, twin, kSeed + kiloSize, 40);
    for (uint32_t n = 0; n <= 300; ++n) {
        ASSERT_TRUE(pair.Run(twin, {FileBlock::Rest(n), 0})) << "n " << n;
    }
}

std::string BinaryCaseName(const testing::TestParamInfo<BinaryCase>& info) {
    const auto& [twin, kiloSize] = info.param;
    return std::string(twin.name) + "Kilo" + std::to_string(kiloSize);
}

INSTANTIATE_TEST_SUITE_P(KindsAndKiloSizes, BinaryGeneratorEquivalence,
                         testing::Combine(testing::ValuesIn(ByteTwins()),
                                          testing::Values<int16_t>(1024, 1000)),
                         BinaryCaseName);

}  // namespace
}  // namespace padmill
