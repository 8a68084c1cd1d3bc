/*
 * Splits one long draw into pieces that several threads claim from a single atomic word, and
 * decides from measured periods whether splitting pays. RunPieces publishes a round, makes pieces
 * on the calling thread and waits; HelperLoop and Help claim from the same word through
 * MakePieces. Helpers sleep between rounds in Await, and Announce wakes them. The word is stored
 * before each Announce, so a woken thread finds the new round.
 */
#include "content/DrawTeam.h"

#include <algorithm>
#include <span>
#include <system_error>

namespace padmill {

namespace {

// A plain load, with no pause instruction: in a virtual machine a spinning pause lets the hypervisor
// take the processor away for far longer than a piece takes.
constexpr int kSpins = 1 << 16;

// The middle value of an odd count; the values are reordered.
double Median(std::span<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

DrawTeam::DrawTeam(uint32_t threads, uint32_t lentThreads)
    : wanted(std::clamp(threads, 1u, kMostThreads)), lent(std::min(lentThreads, wanted - 1)) {}

DrawTeam::~DrawTeam() {
    // The stop word carries a fresh round number, because HelperLoop wakes only on a changed
    // round.
    work.store(((rounds + 1) << kRoundShift) | (kStopPieces << kPiecesShift), std::memory_order_release);
    Announce(roundChanged);
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

bool ShareTrial::NextShared() const {
    const uint32_t position = Position();
    return position < kTrialDraws ? position < kWindowDraws : keepShared;
}

void ShareTrial::Record(double secondsPerByte) {
    const uint32_t position = Position();
    ++draws;
    if (position >= kTrialDraws) {
        return;
    }
    periods[position] = secondsPerByte;
    if (position + 1 == kTrialDraws) {
        Decide();
    }
}

// Position 0 and position 8 are left out, so each median is the fourth of seven periods. With
// 2.0e-10 alone, 1.7e-10 shared passes the 1.8e-10 limit and 1.9e-10 does not.
void ShareTrial::Decide() {
    std::array<double, kTrialDraws> counted = periods;
    const std::span<double> all(counted);
    const double shared = Median(all.subspan(1, kWindowDraws - 1));
    const double alone = Median(all.subspan(kWindowDraws + 1, kWindowDraws - 1));
    keepShared = shared < kLeastGain * alone && alone > kQuickestShared;
}

uint32_t DrawTeam::PieceStart(uint32_t count, uint32_t pieces, uint32_t p) {
    if (p >= pieces) {
        return count;
    }
    // For 200000 bytes in 3 pieces, piece 1 starts at 66666 rounded down to 66624, which is also
    // where piece 0 ends. The product is 64-bit so that it cannot overflow.
    return static_cast<uint32_t>(uint64_t{count} * p / pieces) & ~uint32_t{63};
}

uint32_t DrawTeam::PiecesFor(uint32_t count) {
    StartHelpers();
    if (helpers.empty() && lent == 0) {
        return 1;
    }
    return std::min(count / kLeastPiece, static_cast<uint32_t>(kStopPieces - 1));
}

void DrawTeam::StartHelpers() {
    if (helpersStarted) {
        return;
    }
    // Set before any thread starts, so a failed start is not tried again on later draws.
    helpersStarted = true;
    helpers.reserve(wanted - 1 - lent);
    for (uint32_t index = 1 + lent; index < wanted; ++index) {
        try {
            helpers.emplace_back(&DrawTeam::HelperLoop, this);
        } catch (const std::system_error&) {
            break;  // the threads started so far share the draws
        }
    }
}

template <typename T, typename Done>
T DrawTeam::Await(const std::atomic<T>& value, const Done& done, CondVar& changed) {
    T now = value.load(std::memory_order_acquire);
    for (int i = 0; i < kSpins && !done(now); ++i) {
        now = value.load(std::memory_order_acquire);
    }
    if (done(now)) {
        return now;
    }
    const MutexLock lock(sleeping);
    // The value is read again under the mutex: a change announced between the spin and the lock
    // would otherwise be slept through.
    while (!done(now = value.load(std::memory_order_acquire))) {
        changed.Wait(sleeping);
    }
    return now;
}

void DrawTeam::Announce(CondVar& changed) {
    // A thread on its way to sleep holds the mutex from its last look at the value until it waits.
    sleeping.Acquire();
    sleeping.Release();
    changed.SignalAll();
}

void DrawTeam::RunPieces(uint32_t pieces, PieceCall call, const void* context) {
    roundCall = call;
    roundContext = context;
    // Reset before the release store below, so no piece of the new round is counted before the
    // reset.
    piecesDone.store(0, std::memory_order_relaxed);
    ++rounds;
    work.store((rounds << kRoundShift) | (uint64_t{pieces} << kPiecesShift), std::memory_order_release);
    Announce(roundChanged);
    MakePieces(rounds);
    // The context belongs to the caller's frame, so this must not return while a helper still uses
    // it.
    Await(
        piecesDone, [pieces](uint32_t done) { return done == pieces; }, piecesMade);
}

bool DrawTeam::Help() {
    const uint64_t now = work.load(std::memory_order_acquire);
    // The stop word also shows pieces left to take (0 of 255), hence the separate test for it.
    return Pieces(now) != kStopPieces && NextPiece(now) < Pieces(now) && MakePieces(now >> kRoundShift) > 0;
}

uint32_t DrawTeam::MakePieces(uint64_t number) {
    uint32_t made = 0;
    uint64_t now = work.load(std::memory_order_acquire);
    while (now >> kRoundShift == number && NextPiece(now) < Pieces(now)) {
        // Adding 1 claims the next piece: round 3 with 16 pieces goes from 0x31000 to 0x31001. On
        // success now keeps the old word, so NextPiece(now) is the claimed piece.
        if (!work.compare_exchange_weak(now, now + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
            continue;  // now holds the word another thread left
        }
        roundCall(roundContext, NextPiece(now));
        ++made;
        if (piecesDone.fetch_add(1, std::memory_order_acq_rel) + 1 == Pieces(now)) {
            Announce(piecesMade);
        }
        now = work.load(std::memory_order_acquire);
    }
    return made;
}

void DrawTeam::HelperLoop() {
    uint64_t seen = 0;
    for (;;) {
        // Waits on the round number alone, since every claimed piece changes the word too. Rounds
        // count from 1, so the initial 0 matches none.
        const uint64_t now = Await(
            work, [seen](uint64_t word) { return word >> kRoundShift != seen; }, roundChanged);
        if (Pieces(now) == kStopPieces) {
            return;
        }
        seen = now >> kRoundShift;
        MakePieces(seen);
    }
}

}  // namespace padmill
