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
// processors busy, starting the helpers costs more than their part saves (in a virtual machine,
// waking a thread can take longer than drawing a block). The trial takes draws shared and alone in
// turn, kTrialDraws of each, keeps to the quicker way for kKeptDraws draws, and tries again.
class ShareTrial {
public:
    static constexpr uint32_t kTrialDraws = 4;
    static constexpr uint32_t kKeptDraws = 256;
    // A draw one thread makes at 10 GB/s or more stays with it, however quick the shared trial
    // draws were: the trial times the draw alone, not what the helpers' waking and spinning take
    // from the thread that writes the blocks, and at that speed (a 1 MiB block in 100 µs) that
    // costs more than sharing saves (random bytes at AVX2 and AVX-512 drew 8 to 12 % slower shared).
    static constexpr double kQuickestShared = 1e-10;

    // Whether the next draw is to be shared.
    bool NextShared() const;
    // The draw just made, shared as NextShared said, took seconds a byte.
    void Record(double secondsPerByte);

private:
    uint32_t Position() const { return draws % (2 * kTrialDraws + kKeptDraws); }

    uint32_t draws = 0;
    // The quickest of the trial's draws each way, in seconds a byte.
    double alone = 0.0;
    double shared = 0.0;
    bool keepShared = true;
};

// Threads that make the pieces of one long draw of the random source at once. The random source is
// a linear congruential generator, so the state at any draw is a jump from the state before the
// first one: each piece starts from its own jumped state, and the bytes are those of one thread
// drawing them all. The caller's thread makes the first piece and waits for the others, so a team
// is used from one thread at a time (the generating thread of a run); it changes nothing the
// caller has not handed it.
class DrawTeam {
public:
    // A piece of a draw is never smaller than this: below it, waking a helper costs more than it
    // saves. So a 1 MiB block has at most 16 pieces, and a team at most kMostThreads threads.
    static constexpr uint32_t kLeastPiece = 65536;
    static constexpr uint32_t kMostThreads = 16;

    // The kinds of draw, each with its own trial: they differ in speed.
    enum class DrawKind { kLowBytes, kPoolBytes };

    // threads counts the caller's own thread (1 to kMostThreads): 1 draws everything on the caller's
    // thread. Helpers start on the first draw long enough to share; where the system gives fewer
    // threads than asked for, the team draws with those it has.
    explicit DrawTeam(uint32_t threads);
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
        ShareTrial& trial = trials[static_cast<size_t>(kind)];
        const uint32_t pieces = trial.NextShared() ? PiecesFor(count) : 1;
        const auto started = std::chrono::steady_clock::now();
        const uint32_t first = state;
        ForPieces(pieces, count, [&](uint32_t from, uint32_t to) {
            uint32_t pieceState = lanes::Skip(first, from);
            draw(pieceState, out + from, to - from);
        });
        state = lanes::Skip(first, count);
        trial.Record(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() /
                     count);
    }

private:
    using PieceCall = void (*)(const void* context, uint32_t piece);

    // The pieces count bytes make on this team, each at least kLeastPiece.
    uint32_t PiecesFor(uint32_t count);
    // Where piece p of pieces of count bytes starts, on a 64-byte line so that no two threads write
    // one; piece `pieces` starts at count.
    static uint32_t PieceStart(uint32_t count, uint32_t pieces, uint32_t p);

    // Calls work(from, to) for each of pieces pieces of count bytes at once: the first on the
    // caller's thread, the others on the helpers.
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

    // Calls call(context, p) for every p below pieces, p = 0 here and the others on the helpers;
    // returns once all are done.
    void RunPieces(uint32_t pieces, PieceCall call, const void* context);
    void StartHelpers();
    void HelperLoop(uint32_t index);

    const uint32_t wanted;
    std::vector<std::thread> helpers;  // the caller's thread alone
    bool helpersStarted = false;       // the caller's thread alone
    uint64_t rounds = 0;               // the caller's thread alone
    std::array<ShareTrial, 2> trials;  // the caller's thread alone

    // Waits until done(value) and returns the value: a spin first, as a block's pieces take only
    // tens of microseconds, then asleep on changed.
    template <typename T, typename Done>
    T Await(const std::atomic<T>& value, const Done& done, CondVar& changed);
    // Wakes whoever sleeps in Await on changed, once the value it waits on is set.
    void Announce(CondVar& changed);

    // The round the helpers are to make: its number shifted by kPiecesBits, plus its pieces, or
    // kStopPieces to end the helpers. The caller writes roundCall and roundContext before it
    // publishes a round and only after every piece of the last one is made; a helper reads them
    // only for a piece of its own, so they need no lock. The mutex only keeps a wake-up from
    // passing a thread on its way to sleep.
    static constexpr uint32_t kPiecesBits = 8;
    static constexpr uint64_t kPiecesMask = (uint64_t{1} << kPiecesBits) - 1;
    static constexpr uint64_t kStopPieces = kPiecesMask;
    std::atomic<uint64_t> round{0};
    std::atomic<uint32_t> piecesLeft{0};  // the helpers' pieces of the round not yet made
    PieceCall roundCall = nullptr;
    const void* roundContext = nullptr;
    Mutex sleeping;
    CondVar roundChanged;
    CondVar piecesMade;
};

// The threads a run draws random content with: requested where it is not 0; otherwise
// PADMILL_THREADS where it holds a whole number from 1 on; otherwise the processors the process may
// run on. Never more than DrawTeam::kMostThreads.
uint32_t DrawThreads(uint32_t requested);

}  // namespace padmill
