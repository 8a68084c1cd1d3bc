// Short-lived draw teams whose pieces a lent thread helps to make, as the worker helps the
// generating thread: a wake-up lost between the last piece made and the drawing thread going to
// sleep would leave the draw waiting for good. The lent thread's piece is made to end just about
// when the drawing thread stops spinning and goes to sleep: the drawing thread sees after each draw
// whether it slept, and the next piece takes a little less time if it did, a little more if not.
// The test keeps to two processors, as a small machine would; a draw that does not end fails the
// test instead of hanging it.
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "content/DrawTeam.h"

namespace padmill::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Keeps the process's new threads, and this one, on at most two of the processors it may use.
class TwoProcessors {
public:
    TwoProcessors() {
        if (::sched_getaffinity(0, sizeof before, &before) != 0) {
            return;
        }
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
            if (CPU_ISSET(cpu, &before)) {
                CPU_SET(cpu, &two);
                ++taken;
            }
        }
        pinned = ::sched_setaffinity(0, sizeof two, &two) == 0;
    }
    ~TwoProcessors() {
        if (pinned) {
            (void)::sched_setaffinity(0, sizeof before, &before);
        }
    }
    TwoProcessors(const TwoProcessors&) = delete;
    TwoProcessors& operator=(const TwoProcessors&) = delete;

private:
    cpu_set_t before{};
    bool pinned = false;
};

void BusyFor(Clock::duration time) {
    const Clock::time_point end = Clock::now() + time;
    while (Clock::now() < end) {
    }
}

// How often the calling thread has gone to sleep.
long TimesAsleep() {
    struct rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// How long the lent thread's piece takes: a step down after a draw that slept, a step up after
// one that did not, the step doubling while the way stays the same and halving when it turns, so
// that it soon keeps close to the moment the drawing thread goes to sleep.
class PieceTime {
public:
    Clock::duration Next() const { return time; }
    void Drawn(bool slept) {
        step = slept == lastSlept ? std::min(step * 2, kLongestStep) : std::max(step / 2, kShortestStep);
        time = std::max(Clock::duration::zero(), slept ? time - step : time + step);
        lastSlept = slept;
    }

private:
    static constexpr Clock::duration kShortestStep = 10ns;
    static constexpr Clock::duration kLongestStep = 100us;
    Clock::duration time = 0ns;
    Clock::duration step = 1us;
    bool lastSlept = false;
};

// Every draw of the trial's shared window.
constexpr int kDraws = ShareTrial::kWindowDraws;

// One team's life: kDraws shared draws of two pieces, the lent thread (this one) making one piece
// of each. False when a draw has not ended by the deadline: the team and its drawing thread are
// then left behind.
bool TeamLife(PieceTime& pieceTime) {
    constexpr uint32_t kCount = 2 * DrawTeam::kLeastPiece;
    auto team = std::make_unique<DrawTeam>(2, 1);  // no helper of its own: the lent thread helps
    std::vector<uint8_t> out(kCount);
    std::atomic<bool> lentPieceStarted{false};
    std::atomic<Clock::rep> lentPieceTime{0};
    std::atomic<bool> drawn{false};
    const std::thread::id lent = std::this_thread::get_id();
    const auto draw = [&](uint32_t&, uint8_t*, uint32_t) {
        if (std::this_thread::get_id() == lent) {
            lentPieceStarted = true;
            BusyFor(Clock::duration(lentPieceTime.load()));
            return;
        }
        // The drawing thread leaves the other piece to the lent thread, giving it time to take it.
        // On one processor it has to yield it.
        const Clock::time_point start = Clock::now();
        for (Clock::duration waited{}; !lentPieceStarted && waited < 100ms; waited = Clock::now() - start) {
            if (waited > 100us) {
                std::this_thread::yield();
            }
        }
    };
    std::thread drawing([&] {
        uint32_t state = 1;
        for (int i = 0; i < kDraws; ++i) {
            lentPieceStarted = false;
            lentPieceTime = pieceTime.Next().count();
            const long asleep = TimesAsleep();
            team->Share(DrawTeam::DrawKind::kLowBytes, state, out.data(), kCount, draw);
            if (lentPieceStarted) {
                pieceTime.Drawn(TimesAsleep() != asleep);
            }
        }
        drawn = true;
    });
    const Clock::time_point deadline = Clock::now() + 10s;
    while (!drawn && Clock::now() < deadline) {
        (void)team->Help();
    }
    if (!drawn) {
        drawing.detach();
        (void)team.release();
        return false;
    }
    drawing.join();
    return true;
}

TEST(DrawTeams, NoPieceMadeByALentThreadLeavesTheDrawWaiting) {
    const TwoProcessors pinned;
    PieceTime pieceTime;
    const Clock::time_point end = Clock::now() + 3s;
    for (int teams = 0; Clock::now() < end; ++teams) {
        ASSERT_TRUE(TeamLife(pieceTime))
            << "a draw of team " << teams << " was never told its last piece was made";
    }
}

}  // namespace
}  // namespace padmill::test
