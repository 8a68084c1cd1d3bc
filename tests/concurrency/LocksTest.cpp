#include <gtest/gtest.h>

#include <thread>

#include "platform/ThreadAnnotations.h"

namespace padmill {
namespace {

// Two players take turns through one Mutex and CondVar. A wake-up lost stalls the game; a Wait that
// returns without the mutex held again shows as a race under ThreadSanitizer, or as turns lost.
class TurnTaking {
public:
    void TakeTurn(int player) {
        const MutexLock lock(mutex);
        while (turns % 2 != player) {
            changed.Wait(mutex);
        }
        ++turns;
        changed.SignalAll();
    }

    int Turns() {
        const MutexLock lock(mutex);
        return turns;
    }

private:
    Mutex mutex;
    CondVar changed;
    int turns PADMILL_GUARDED_BY(mutex) = 0;
};

TEST(LocksTest, TwoThreadsTakeTurnsThroughOneCondVar) {
    constexpr int kTurnsEach = 20000;
    TurnTaking game;
    std::thread second([&game] {
        for (int i = 0; i < kTurnsEach; ++i) {
            game.TakeTurn(1);
        }
    });
    for (int i = 0; i < kTurnsEach; ++i) {
        game.TakeTurn(0);
    }
    second.join();
    EXPECT_EQ(game.Turns(), 2 * kTurnsEach);
}

}  // namespace
}  // namespace padmill
