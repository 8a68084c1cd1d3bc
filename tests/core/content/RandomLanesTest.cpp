#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "content/DrawTeam.h"
#include "content/RandomLanes.h"
#include "content/RandomLanesKernels.h"
#include "platform/Processors.h"
#include "run/RunContent.h"

// Every way of drawing many values at once against single steps of the generator, from states
// where the lanes wrap around, over counts that end inside a lane group and across several: each
// instruction set's code this processor runs, whatever the active level, the entry points at the
// active level, and long draws shared among threads.

namespace padmill {
namespace {

constexpr uint8_t kLf = 0x0A;

struct PoolCase {
    const char* name;
    std::vector<uint8_t> bytes;  // empty: the low bytes of each value
};

void PrintTo(const PoolCase& poolCase, std::ostream* out) {
    *out << poolCase.name;
}

// count bytes from 33 on, with an LF at each of lfAt.
std::vector<uint8_t> PoolOf(uint32_t count, std::vector<uint32_t> lfAt = {}) {
    std::vector<uint8_t> bytes(count);
    for (uint32_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(33 + i);
    }
    for (const uint32_t at : lfAt) {
        bytes[at] = kLf;
    }
    return bytes;
}

// count bytes from 33 on with a gap after every run of the given length.
std::vector<uint8_t> RunsOf(uint32_t count, uint32_t run) {
    std::vector<uint8_t> bytes(count);
    for (uint32_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(33 + i + i / run);
    }
    return bytes;
}

std::vector<uint8_t> WithLf(std::vector<uint8_t> bytes, uint32_t at) {
    bytes[at] = kLf;
    return bytes;
}

// What single steps draw: the low byte of each value, or its pool byte.
class SingleDraws {
public:
    SingleDraws(uint32_t state, const std::vector<uint8_t>& pool) : state(state), pool(pool) {}

    uint8_t Next() {
        state = lcg::Step(state);
        const uint32_t value = lcg::ValueOf(state);
        return pool.empty() ? static_cast<uint8_t>(value) : pool[value % pool.size()];
    }

    uint32_t state;

private:
    const std::vector<uint8_t>& pool;
};

PoolBytes PoolBytesOf(const std::vector<uint8_t>& bytes) {
    PoolBytes pool;
    if (!bytes.empty()) {
        SetPoolBytes(pool, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    return pool;
}

constexpr uint32_t kStarts[] = {0u, 1u, 0xFFFFFFFFu, 0x12345678u};

class RandomLanesTest : public testing::TestWithParam<PoolCase> {};

TEST_P(RandomLanesTest, EveryInstructionSetGivesWhatSingleDrawsGive) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    const PoolBytes pool = PoolBytesOf(bytes);
    for (const lanes::LaneKernels& kernels : lanes::ProcessorLaneKernels()) {
        for (const uint32_t start : kStarts) {
            for (const uint32_t groups : {1u, 2u, 3u, 17u}) {
                uint32_t state = start;
                std::vector<uint8_t> drawn(groups * lanes::kGroupDraws);
                if (bytes.empty()) {
                    kernels.lowByteGroups(state, drawn.data(), groups);
                } else {
                    kernels.poolByteGroups(state, drawn.data(), groups, pool);
                }
                SingleDraws single(start, bytes);
                for (uint32_t i = 0; i < drawn.size(); ++i) {
                    ASSERT_EQ(drawn[i], single.Next())
                        << kernels.name << ", start " << start << ", groups " << groups << ", draw " << i;
                }
                EXPECT_EQ(state, single.state)
                    << kernels.name << ", start " << start << ", groups " << groups;
            }
        }
    }
}

TEST_P(RandomLanesTest, ActiveLevelGivesWhatSingleDrawsGive) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    const PoolBytes pool = PoolBytesOf(bytes);
    for (const uint32_t start : kStarts) {
        for (const uint32_t count : {0u, 1u, 15u, 63u, 64u, 65u, 127u, 128u, 1000u, 4097u}) {
            uint32_t state = start;
            std::vector<uint8_t> drawn(count);
            if (bytes.empty()) {
                lanes::DrawLowBytes(state, drawn.data(), count);
            } else {
                lanes::DrawPoolBytes(state, drawn.data(), count, pool);
            }
            SingleDraws single(start, bytes);
            for (uint32_t i = 0; i < count; ++i) {
                ASSERT_EQ(drawn[i], single.Next())
                    << "start " << start << ", count " << count << ", draw " << i;
            }
            EXPECT_EQ(state, single.state) << "start " << start << ", count " << count;
            EXPECT_EQ(lanes::Skip(start, count), single.state) << "start " << start << ", count " << count;
        }
    }
}

// Pieces of at least DrawTeam::kLeastPiece draws, on as many threads as the count allows, against
// one thread's draw (which the tests above hold to single draws): around the counts where a piece
// more becomes possible, and one mega block of each KByte. A new team's trial takes its first draws
// shared. With a lent thread, one of the team's threads is another's that takes pieces through
// Help whenever it looks, as the worker does while it waits for a block.
TEST_P(RandomLanesTest, ThreadsSharingADrawGiveWhatOneThreadGives) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    const PoolBytes pool = PoolBytesOf(bytes);
    const auto draw = [&](uint32_t& from, uint8_t* out, uint32_t values) {
        if (bytes.empty()) {
            lanes::DrawLowBytes(from, out, values);
        } else {
            lanes::DrawPoolBytes(from, out, values, pool);
        }
    };
    const DrawTeam::DrawKind kind =
        bytes.empty() ? DrawTeam::DrawKind::kLowBytes : DrawTeam::DrawKind::kPoolBytes;
    constexpr uint32_t kLeast = DrawTeam::kLeastPiece;
    for (const uint32_t threads : {2u, 3u, 7u, 16u}) {
        for (const uint32_t lent : {0u, 1u}) {
            for (const uint32_t count : {2 * kLeast, 2 * kLeast + 1, 3 * kLeast + 65, 1000000u, 1048576u}) {
                DrawTeam team(threads, lent);
                std::atomic<bool> done{false};
                std::thread lender;
                if (lent > 0) {
                    lender = std::thread([&] {
                        while (!done.load()) {
                            team.Help();
                        }
                    });
                }
                uint32_t state = 0xFFFFFFF0u;
                for (const char* draws : {"first", "second"}) {
                    std::vector<uint8_t> byTeam(count);
                    std::vector<uint8_t> byOne(count);
                    uint32_t oneState = state;
                    draw(oneState, byOne.data(), count);
                    team.Share(kind, state, byTeam.data(), count, draw);
                    const std::string where = std::to_string(threads) + " threads, " + std::to_string(lent) +
                                              " lent, count " + std::to_string(count) + ", " + draws;
                    EXPECT_TRUE(byTeam == byOne) << where;
                    EXPECT_EQ(state, oneState) << where;
                }
                done = true;
                if (lender.joinable()) {
                    lender.join();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pools, RandomLanesTest,
    testing::Values(PoolCase{"LowBytes", {}}, PoolCase{"PoolOf1", PoolOf(1)}, PoolCase{"PoolOf2", PoolOf(2)},
                    PoolCase{"PoolOf3", PoolOf(3)}, PoolCase{"PoolOf10", PoolOf(10)},
                    PoolCase{"PoolOf16", PoolOf(16)}, PoolCase{"PoolOf17", PoolOf(17)},
                    PoolCase{"PoolOf33", PoolOf(33)}, PoolCase{"PoolOf64", PoolOf(64)},
                    PoolCase{"PoolOf65", PoolOf(65)}, PoolCase{"PoolOf97", PoolOf(97)},
                    PoolCase{"PoolOf128", PoolOf(128)}, PoolCase{"EightRunsOf3", RunsOf(27, 3)},
                    PoolCase{"NineRunsOf3", RunsOf(30, 3)}, PoolCase{"RunsOf1", RunsOf(128, 1)},
                    PoolCase{"RunsOf1In64", RunsOf(64, 1)}, PoolCase{"FiveRunsOf20", RunsOf(100, 20)},
                    PoolCase{"WrappingRun", {0xFE, 0xFF, 0x00, 0x01, 0x7F}}),
    [](const testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

// CR LF text slot by slot: a draw is taken while two bytes of room are left.
uint32_t PairedSlotBySlot(SingleDraws& single, uint8_t* out, uint32_t room) {
    uint32_t written = 0;
    while (room - written >= 2) {
        const uint8_t drawn = single.Next();
        if (drawn == kLf) {
            out[written++] = 0x0D;
        }
        out[written++] = drawn;
    }
    return written;
}

uint32_t DrawPaired(const lanes::LaneKernels& kernels, uint32_t& state, uint8_t* out, uint32_t room,
                    const PoolBytes& pool) {
    if (kernels.pairedGroups != nullptr) {
        return kernels.pairedGroups(state, out, room, pool);
    }
    return lanes::DrawPairedGroupsWith(kernels, state, out, room, pool);
}

class PairedLanesTest : public testing::TestWithParam<PoolCase> {};

// Calls of random room one after another, as the blocks of a file make them, against one
// slot-by-slot stream; each set and the entry point at the active level.
TEST_P(PairedLanesTest, GivesWhatSlotBySlotTextGives) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    const PoolBytes pool = PoolBytesOf(bytes);
    std::vector<lanes::LaneKernels> sets = lanes::ProcessorLaneKernels();
    sets.push_back({"active", nullptr, nullptr, nullptr, lanes::DrawPairedGroups});
    for (const lanes::LaneKernels& kernels : sets) {
        std::mt19937 rooms(7);
        for (const uint32_t start : kStarts) {
            uint32_t state = start;
            SingleDraws single(start, bytes);
            for (uint32_t call = 0; call < 200; ++call) {
                const uint32_t room =
                    call < 10 ? call : std::uniform_int_distribution<uint32_t>(2, 3000)(rooms);
                std::vector<uint8_t> paired(room);
                std::vector<uint8_t> expected(room);
                const uint32_t written = room < 2 ? 0 : DrawPaired(kernels, state, paired.data(), room, pool);
                const uint32_t expectedWritten = PairedSlotBySlot(single, expected.data(), room);
                ASSERT_EQ(written, expectedWritten)
                    << kernels.name << ", start " << start << ", call " << call;
                ASSERT_EQ(paired, expected) << kernels.name << ", start " << start << ", call " << call;
                ASSERT_EQ(state, single.state) << kernels.name << ", start " << start << ", call " << call;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pools, PairedLanesTest,
    testing::Values(PoolCase{"LfOfTwo", PoolOf(2, {1})}, PoolCase{"LfOfTen", PoolOf(10, {3})},
                    PoolCase{"LfOf97", PoolOf(97, {0})}, PoolCase{"TwoLfsOf128", PoolOf(128, {5, 127})},
                    PoolCase{"OnlyLf", PoolOf(1, {0})}, PoolCase{"NoLf", PoolOf(50)},
                    PoolCase{"LfAmongRunsOf1", WithLf(RunsOf(100, 1), 40)}),
    [](const testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

// Drawn pool bytes placed into calls of k bytes, an LF as CR LF, plainly: slot by slot, a pair cut
// to its CR where it meets the end of a call, the LF owed to the next call at the cost of a draw.
struct Placed {
    std::vector<uint8_t> bytes;
    uint32_t draws;
    uint8_t pendingLf;
};

Placed PlaceSlotBySlot(const std::vector<uint8_t>& drawn, uint32_t k, uint32_t calls, uint8_t pendingLf) {
    Placed placed{std::vector<uint8_t>(k * calls), 0, pendingLf};
    for (uint32_t call = 0; call < calls; ++call) {
        for (uint32_t slot = call * k; slot < (call + 1) * k; ++slot) {
            const uint8_t byte = drawn[placed.draws++];
            if (placed.pendingLf == 1) {
                placed.bytes[slot] = kLf;
                placed.pendingLf = 0;
            } else if (byte != kLf) {
                placed.bytes[slot] = byte;
            } else if (slot + 1 < (call + 1) * k) {
                placed.bytes[slot++] = 0x0D;
                placed.bytes[slot] = kLf;
            } else {
                placed.bytes[slot] = 0x0D;
                placed.pendingLf = 1;
            }
        }
    }
    return placed;
}

// count drawn bytes, 'a' to 'z' over and over, with an LF wherever isLf(i) says.
template <typename IsLf>
std::vector<uint8_t> DrawnWith(uint32_t count, IsLf isLf) {
    std::vector<uint8_t> drawn(count);
    for (uint32_t i = 0; i < count; ++i) {
        drawn[i] = isLf(i) ? kLf : static_cast<uint8_t>('a' + i % 26);
    }
    return drawn;
}

std::vector<uint8_t> DrawnWithLfsAt(uint32_t count, const std::vector<uint32_t>& lfAt) {
    return DrawnWith(count, [&](uint32_t i) { return std::find(lfAt.begin(), lfAt.end(), i) != lfAt.end(); });
}

struct PlaceCase {
    const char* name;
    uint32_t k;
    uint32_t calls;
    uint8_t pendingLf;
    std::vector<uint8_t> drawn;  // k * calls bytes
};

// Each set's placing against the plain one, the drawn bytes exactly as many as the calls could
// need (a read past them shows under the address sanitizer).
TEST(PlacePairedTest, EverySetPlacesWhatSlotBySlotPlacingPlaces) {
    std::mt19937 random(11);
    const auto randomDrawn = [&](uint32_t count, uint32_t lfInEvery) {
        return DrawnWith(count, [&](uint32_t) { return random() % lfInEvery == 0; });
    };
    const std::vector<PlaceCase> cases{
        {"NoLf", 1024, 4, 0, DrawnWith(4096, [](uint32_t) { return false; })},
        // 67 draws apart, an LF falls on every position of a vector and of its placing.
        {"LfAtEveryPositionOfAVector", 1024, 8, 0, DrawnWith(8192, [](uint32_t i) { return i % 67 == 0; })},
        {"TwoLfsAtEveryPairOfPositions", 1000, 8, 0,
         DrawnWith(8000, [](uint32_t i) { return i % 67 < 2 || i % 71 == 5; })},
        {"RunsOfLfs", 1024, 8, 0, DrawnWith(8192, [](uint32_t i) { return i % 97 < i % 41; })},
        {"OnlyLfs", 1024, 3, 0, DrawnWith(3072, [](uint32_t) { return true; })},
        {"OnlyLfsOddCalls", 1001, 3, 0, DrawnWith(3003, [](uint32_t) { return true; })},
        {"OwedLfAtTheStart", 1024, 2, 1, DrawnWithLfsAt(2048, {1, 2, 40})},
        {"OwedLfAtTheStartBeforeAnLf", 1024, 2, 1, DrawnWithLfsAt(2048, {0, 1})},
        {"CallEndingOnTheCrOfAPair", 1024, 3, 0, DrawnWithLfsAt(3072, {1023, 1024, 2045})},
        {"CallEndingOnTheLfOfAPair", 1024, 3, 0, DrawnWithLfsAt(3072, {1022, 2044})},
        {"LastCallEndingOnTheCrOfAPair", 1024, 2, 0, DrawnWithLfsAt(2048, {5, 2046})},
        {"LastCallEndingOnTheLfOfAPair", 1024, 2, 0, DrawnWithLfsAt(2048, {5, 2045})},
        {"OneLfInEveryHundred", 1024, 64, 0, randomDrawn(65536, 100)},
        {"OneLfInEveryTen", 1000, 64, 0, randomDrawn(64000, 10)},
        {"OneLfInEveryTwo", 1024, 16, 1, randomDrawn(16384, 2)},
        // Calls shorter than a step: the end of every call is a short tail.
        {"CallsOfOne", 1, 40, 1, randomDrawn(40, 3)},
        {"CallsOfTwo", 2, 200, 0, randomDrawn(400, 3)},
        {"CallsOfSeventeen", 17, 300, 0, randomDrawn(5100, 4)},
        {"CallsOfOneHundred", 100, 300, 1, randomDrawn(30000, 20)},
        {"OneShortCall", 15, 1, 0, randomDrawn(15, 4)},
    };
    for (const lanes::LaneKernels& kernels : lanes::ProcessorLaneKernels()) {
        for (const PlaceCase& c : cases) {
            const Placed expected = PlaceSlotBySlot(c.drawn, c.k, c.calls, c.pendingLf);
            std::vector<uint8_t> out(c.k * c.calls);
            uint8_t pendingLf = c.pendingLf;
            const uint32_t draws = kernels.pairedPlace(c.drawn.data(), out.data(), c.k, c.calls, pendingLf);
            EXPECT_TRUE(out == expected.bytes) << kernels.name << ", " << c.name;
            EXPECT_EQ(draws, expected.draws) << kernels.name << ", " << c.name;
            EXPECT_EQ(pendingLf, expected.pendingLf) << kernels.name << ", " << c.name;
        }
    }
}

// The trial of sharing: the periods of its draws in seconds a byte, a window shared and then a
// window alone, and which way it keeps to. The periods come from a noisy machine: a draw may wait
// for the page cache or lose its processor, so one draw or a few must not decide.
struct TrialCase {
    const char* name;
    std::vector<double> shared;  // kWindowDraws
    std::vector<double> alone;   // kWindowDraws
    bool keepsShared;
};

TEST(ShareTrialTest, KeepsToTheQuickerWayAndTriesAgain) {
    using Periods = std::vector<double>;
    const Periods twos(ShareTrial::kWindowDraws, 2.0);
    const Periods ones(ShareTrial::kWindowDraws, 1.0);
    const std::vector<TrialCase> cases{
        {"SharedQuicker", ones, twos, true},
        {"AloneQuicker", twos, ones, false},
        {"AsQuickStaysAlone", ones, ones, false},
        {"SharedBarelyQuickerStaysAlone", Periods(ShareTrial::kWindowDraws, 0.95), ones, false},
        {"FirstDrawOfEachWindowIsNotCounted", {9, 1, 1, 1, 1, 1, 1, 1}, {0.1, 2, 2, 2, 2, 2, 2, 2}, true},
        {"ThreeSlowSharedDrawsAreNoise", {1, 9, 1, 9, 1, 9, 1, 1}, twos, true},
        {"ThreeQuickAloneDrawsAreNoise", ones, {2, 0.1, 2, 0.1, 2, 0.1, 2, 2}, true},
        {"MostSharedDrawsSlowDecide", {1, 9, 9, 1, 9, 9, 1, 1}, twos, false},
        {"AloneTooQuickToShare", Periods(ShareTrial::kWindowDraws, 5e-11),
         Periods(ShareTrial::kWindowDraws, 9e-11), false},
        {"AloneJustSlowEnoughToShare", Periods(ShareTrial::kWindowDraws, 5e-11),
         Periods(ShareTrial::kWindowDraws, 2e-10), true},
    };
    for (const TrialCase& c : cases) {
        ShareTrial trial;
        for (const bool shared : {true, false}) {
            const Periods& periods = shared ? c.shared : c.alone;
            ASSERT_EQ(periods.size(), ShareTrial::kWindowDraws) << c.name;
            for (size_t i = 0; i < periods.size(); ++i) {
                ASSERT_EQ(trial.NextShared(), shared) << c.name << ", trial draw " << i;
                trial.Record(periods[i]);
            }
        }
        for (uint32_t i = 0; i < ShareTrial::kKeptDraws; ++i) {
            ASSERT_EQ(trial.NextShared(), c.keepsShared) << c.name << ", kept draw " << i;
            trial.Record(c.keepsShared ? 5.0 : 0.1);  // kept draws teach nothing
        }
        // The next trial decides afresh: the other way is quicker now.
        for (const bool shared : {true, false}) {
            for (uint32_t i = 0; i < ShareTrial::kWindowDraws; ++i) {
                ASSERT_EQ(trial.NextShared(), shared) << c.name << ", second trial draw " << i;
                trial.Record(shared == c.keepsShared ? 2.0 : 1.0);
            }
        }
        EXPECT_EQ(trial.NextShared(), !c.keepsShared) << c.name;
    }
}

// PADMILL_THREADS set for the life of the object, and put back as it was.
class ThreadsVariable {
public:
    explicit ThreadsVariable(const char* value) {
        if (const char* was = std::getenv(kName)) {
            before = was;
        }
        Set(value);
    }
    ~ThreadsVariable() { Set(before ? before->c_str() : nullptr); }
    ThreadsVariable(const ThreadsVariable&) = delete;
    ThreadsVariable& operator=(const ThreadsVariable&) = delete;

private:
    static constexpr const char* kName = "PADMILL_THREADS";
    static void Set(const char* value) {
#ifdef _WIN32
        _putenv_s(kName, value ? value : "");
#else
        value ? setenv(kName, value, 1) : unsetenv(kName);
#endif
    }
    std::optional<std::string> before;
};

// The team's size: a request first, then PADMILL_THREADS where it is a whole number from 1 on,
// then the processors; never more than the team can have.
TEST(DrawThreadsTest, RequestThenVariableThenProcessors) {
    const uint32_t processors = std::min(UsableProcessors(), DrawTeam::kMostThreads);
    struct Case {
        const char* variable;
        uint32_t requested;
        uint32_t threads;
    };
    for (const Case& c : std::vector<Case>{{"3", 0, 3},
                                           {"3", 5, 5},
                                           {"40", 0, DrawTeam::kMostThreads},
                                           {"0", 0, processors},
                                           {"x", 0, processors},
                                           {"", 0, processors}}) {
        const ThreadsVariable variable(c.variable);
        EXPECT_EQ(DrawThreads(c.requested), c.threads)
            << "PADMILL_THREADS=\"" << c.variable << "\", requested " << c.requested;
    }
}

// The vector code takes value / count from PoolQuotient: exact for every pool size and value.
TEST(PoolQuotientTest, IsExactForEveryCountAndValue) {
    for (uint32_t count = 1; count <= PoolBytes::kMaxCount; ++count) {
        const PoolBytes pool = PoolBytesOf(PoolOf(count));
        ASSERT_LT(pool.quotientMultiplier, 65536u) << "count " << count;
        for (uint32_t value = 0; value < 32768; ++value) {
            ASSERT_EQ(PoolQuotient(pool, value), value / count) << "count " << count << ", value " << value;
        }
    }
}

}  // namespace
}  // namespace padmill
