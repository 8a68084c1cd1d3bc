#include "content/DrawTeam.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/Processors.h"
#include "settings/TextHelpers.h"

namespace padmill {

namespace {

// A whole number from 1 on, nothing else.
std::optional<uint32_t> ThreadsFromEnvironment() {
    const char* text = std::getenv("PADMILL_THREADS");
    const std::optional<uint32_t> threads = ReadWholeNumber(text != nullptr ? text : "");
    return threads == 0u ? std::nullopt : threads;
}

// A plain load, with no pause instruction: in a virtual machine a spinning pause lets the hypervisor
// take the processor away for far longer than a piece takes.
constexpr int kSpins = 1 << 16;

}  // namespace

DrawTeam::DrawTeam(uint32_t threads) : wanted(std::clamp(threads, 1u, kMostThreads)) {}

DrawTeam::~DrawTeam() {
    round.store(((rounds + 1) << kPiecesBits) | kStopPieces, std::memory_order_release);
    Announce(roundChanged);
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

bool ShareTrial::NextShared() const {
    const uint32_t position = Position();
    return position < 2 * kTrialDraws ? position % 2 == 0 : keepShared;
}

void ShareTrial::Record(double secondsPerByte) {
    const uint32_t position = Position();
    ++draws;
    if (position >= 2 * kTrialDraws) {
        return;
    }
    double& quickest = position % 2 == 0 ? shared : alone;
    quickest = position < 2 ? secondsPerByte : std::min(quickest, secondsPerByte);
    if (position + 1 == 2 * kTrialDraws) {
        keepShared = shared < alone && alone > kQuickestShared;
    }
}

uint32_t DrawTeam::PieceStart(uint32_t count, uint32_t pieces, uint32_t p) {
    if (p >= pieces) {
        return count;
    }
    return static_cast<uint32_t>(uint64_t{count} * p / pieces) & ~uint32_t{63};
}

uint32_t DrawTeam::PiecesFor(uint32_t count) {
    const uint32_t most = std::min(wanted, count / kLeastPiece);
    if (most <= 1) {
        return 1;
    }
    StartHelpers();
    return std::min(most, static_cast<uint32_t>(helpers.size()) + 1);
}

void DrawTeam::StartHelpers() {
    if (helpersStarted) {
        return;
    }
    helpersStarted = true;
    helpers.reserve(wanted - 1);
    for (uint32_t index = 1; index < wanted; ++index) {
        try {
            helpers.emplace_back(&DrawTeam::HelperLoop, this, index);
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
    piecesLeft.store(pieces - 1, std::memory_order_relaxed);
    ++rounds;
    round.store((rounds << kPiecesBits) | pieces, std::memory_order_release);
    Announce(roundChanged);
    call(context, 0);
    Await(
        piecesLeft, [](uint32_t left) { return left == 0; }, piecesMade);
}

void DrawTeam::HelperLoop(uint32_t index) {
    uint64_t seen = 0;
    for (;;) {
        seen = Await(
            round, [seen](uint64_t now) { return now != seen; }, roundChanged);
        const uint64_t pieces = seen & kPiecesMask;
        if (pieces == kStopPieces) {
            return;
        }
        if (index < pieces) {
            roundCall(roundContext, index);
            if (piecesLeft.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                Announce(piecesMade);
            }
        }
    }
}

uint32_t DrawThreads(uint32_t requested) {
    const uint32_t threads =
        requested != 0 ? requested : ThreadsFromEnvironment().value_or(UsableProcessors());
    return std::clamp(threads, 1u, DrawTeam::kMostThreads);
}

}  // namespace padmill
