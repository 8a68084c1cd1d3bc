#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "content/RandomLanes.h"
#include "platform/ThreadAnnotations.h"

namespace padmill {

// Whether sharing one kind of draw pays, learnt by timing it: where the draws are quick or the
// processors busy, the helpers cost more than their part saves (in a virtual machine, waking a
// thread can take longer than drawing a block). What is timed is a draw's period, from its start to
// the start of the next draw of its kind: the block's publishing and any wait for a free buffer
// included, so a helper that takes a processor from the thread writing the blocks, or a writer that
// the draws outrun anyway, shows in it. The trial takes kWindowDraws draws shared in a row, then as
// many alone, and compares the median periods of each window but its first (the helpers wake up or
// go idle during it), so that a few slow or quick draws cannot decide; it keeps to the chosen way
// for kKeptDraws draws and tries again.
class ShareTrial {
public:
    static constexpr uint32_t kWindowDraws = 8;
    static constexpr uint32_t kKeptDraws = 256;
    // Sharing is kept only when its median period is below this share of the lone one: where the
    // two are about as quick, the helpers' processor time is better left to the writer.
    static constexpr double kLeastGain = 0.9;
    // A draw one thread makes at 10 GB/s or more stays with it, whatever the trial saw: at that
    // speed (a 1 MiB block in 100 µs) the helpers' waking and spinning cost more than sharing saves
    // (random bytes at AVX2 and AVX-512 drew 8 to 12 % slower shared).
    static constexpr double kQuickestShared = 1e-10;

    // Whether the next draw is to be shared.
    bool NextShared() const;
    // The last draw, shared as NextShared said before it, had a period of seconds a byte.
    void Record(double secondsPerByte);

private:
    static constexpr uint32_t kTrialDraws = 2 * kWindowDraws;
    uint32_t Position() const { return draws % (kTrialDraws + kKeptDraws); }
    void Decide();

    uint32_t draws = 0;
    // The periods of the trial's draws, in seconds a byte: the shared window, then the lone one.
    std::array<double, kTrialDraws> periods{};
    bool keepShared = true;
};

// Threads that make the pieces of one long draw of the random source at once. The random source is
// a linear congruential generator, so the state at any draw is a jump from the state before the
// first one: each piece starts from its own jumped state, and the bytes are those of one thread
// drawing them all. The caller's thread and the helpers take the pieces one at a time as each comes
// free, so a helper that wakes late leaves its part to the others and the caller waits only for
// pieces already taken. A team is used from one thread at a time (the generating thread of a run);
// it changes nothing the caller has not handed it.
class DrawTeam {
public:
    // A piece of a draw is never smaller than this: below it, jumping to its start and setting up the
    // lanes cost more than a helper saves. So a 1 MiB block has at most 16 pieces, and a team at
    // most kMostThreads threads.
    static constexpr uint32_t kLeastPiece = 65536;
    static constexpr uint32_t kMostThreads = 16;

    // The kinds of draw, each with its own trial: they differ in speed.
    enum class DrawKind { kLowBytes, kPoolBytes };

    // threads counts the caller's own thread (1 to kMostThreads): 1 draws everything on the caller's
    // thread. lentThreads of them are threads of others that call Help while they have nothing else to
    // do; the team starts the rest as helpers on the first draw long enough to share. Where the
    // system gives fewer threads than asked for, the team draws with those it has.
    explicit DrawTeam(uint32_t threads, uint32_t lentThreads = 0);
    ~DrawTeam();
    DrawTeam(const DrawTeam&) = delete;
    DrawTeam& operator=(const DrawTeam&) = delete;

    // Draws count values from state into out as draw(state, out, count) does, one value a byte,
    // and leaves state where count single steps would: shared where kind's trial says it pays.
    template <typename Draw>
    void Share(DrawKind kind, uint32_t& state, uint8_t* out, uint32_t count, const Draw& draw) {
        if (wanted <= 1 || count < 2 * kLeastPiece) {
            draw(state, out, count);  // never shared: nothing to learn
            return;
        }
        KindTiming& timing = timings[static_cast<size_t>(kind)];
        const auto started = std::chrono::steady_clock::now();
        if (timing.lastCount != 0) {
            timing.trial.Record(std::chrono::duration<double>(started - timing.lastStart).count() /
                                timing.lastCount);
        }
        timing.lastStart = started;
        timing.lastCount = count;
        const uint32_t pieces = timing.trial.NextShared() ? PiecesFor(count) : 1;
        const uint32_t first = state;
        ForPieces(pieces, count, [&](uint32_t from, uint32_t to) {
            uint32_t pieceState = lanes::Skip(first, from);
            draw(pieceState, out + from, to - from);
        });
        state = lanes::Skip(first, count);
    }

    // From any thread: makes pieces of the draw under way, if any are left to take; whether it
    // made one. The team must outlive the call.
    bool Help();

private:
    using PieceCall = void (*)(const void* context, uint32_t piece);
    using Clock = std::chrono::steady_clock;

    // One kind's trial and the start of its last draw, whose period ends where the next one starts.
    struct KindTiming {
        ShareTrial trial;
        Clock::time_point lastStart;
        uint32_t lastCount = 0;
    };

    // The pieces count bytes make on this team, each at least kLeastPiece.
    uint32_t PiecesFor(uint32_t count);
    // Where piece p of pieces of count bytes starts, on a 64-byte line so that no two threads write
    // one; piece `pieces` starts at count.
    static uint32_t PieceStart(uint32_t count, uint32_t pieces, uint32_t p);

    // Calls work(from, to) for each of pieces pieces of count bytes, shared among the caller's
    // thread and the helpers.
    template <typename Work>
    void ForPieces(uint32_t pieces, uint32_t count, const Work& work) {
        if (pieces <= 1) {
            work(0, count);
            return;
        }
        const auto piece = [&](uint32_t p) {
            work(PieceStart(count, pieces, p), PieceStart(count, pieces, p + 1));
        };
        RunPieces(
            pieces, [](const void* context, uint32_t p) { (*static_cast<decltype(&piece)>(context))(p); },
            &piece);
    }

    // Calls call(context, p) for every p below pieces, on whichever thread takes p first; returns
    // once all are done.
    void RunPieces(uint32_t pieces, PieceCall call, const void* context);
    // Takes and makes pieces of round number until none is left to take; how many it made.
    uint32_t MakePieces(uint64_t number);
    void StartHelpers();
    void HelperLoop();

    const uint32_t wanted;
    const uint32_t lent;
    std::vector<std::thread> helpers;   // the caller's thread alone
    bool helpersStarted = false;        // the caller's thread alone
    uint64_t rounds = 0;                // the caller's thread alone
    std::array<KindTiming, 2> timings;  // the caller's thread alone

    // Waits until done(value) and returns the value: a spin first, as a block's pieces take only
    // tens of microseconds, then asleep on changed.
    template <typename T, typename Done>
    T Await(const std::atomic<T>& value, const Done& done, CondVar& changed);
    // Wakes whoever sleeps in Await on changed, once the value it waits on is set.
    void Announce(CondVar& changed);

    // The round the helpers are to make, in one word so that a piece is taken only from the round
    // it belongs to: the round's number above kRoundShift, its pieces (or kStopPieces to end the
    // helpers) above kPiecesShift, and the next piece to take. The caller writes roundCall and
    // roundContext before it publishes a round and only after every piece of the last one is made;
    // a thread reads them only once it has taken a piece of that round, so they need no lock. The
    // mutex only keeps a wake-up from passing a thread on its way to sleep.
    static constexpr uint32_t kPiecesShift = 8;
    static constexpr uint32_t kRoundShift = 16;
    static constexpr uint64_t kFieldMask = (uint64_t{1} << kPiecesShift) - 1;
    static constexpr uint64_t kStopPieces = kFieldMask;
    static uint32_t NextPiece(uint64_t word) { return static_cast<uint32_t>(word & kFieldMask); }
    static uint32_t Pieces(uint64_t word) {
        return static_cast<uint32_t>((word >> kPiecesShift) & kFieldMask);
    }
    std::atomic<uint64_t> work{0};
    std::atomic<uint32_t> piecesDone{0};  // the pieces of the round made so far
    PieceCall roundCall = nullptr;
    const void* roundContext = nullptr;
    Mutex sleeping;
    CondVar roundChanged;
    CondVar piecesMade;
};

}  // namespace padmill
