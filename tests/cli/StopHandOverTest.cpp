#include "StopHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "run/outputFilesThread.h"
#include "support/MemoryFiles.h"
#include "support/TestHost.h"

namespace padmill {
namespace {

using namespace std::chrono_literals;

// A run made on the host's own thread, never started: only its stop flags are looked at.
struct RunHere {
    VelloxCommonInfo info;
    test::TestHost host{info};
    test::MemoryFiles files;
    outputFiles worker{OutputRequest{}, info, host, files};
};

void NoWake(int) {}

// A stop at any moment after the handlers are in place cancels the run: before the run is handed
// over (while it is being made ready), while it is, and never once it has been taken back.
TEST(StopHandOver, AStopAtAnyMomentCancelsTheRunHandedOver) {
    for (const bool beforeHandOver : {true, false}) {
        StopHandOver stops;
        stops.Open(-1);
        RunHere run;
        if (beforeHandOver) {
            stops.Arrived(NoWake);
        }
        stops.CancelDirectly(&run.worker);
        if (!beforeHandOver) {
            stops.Arrived(NoWake);
        }
        EXPECT_TRUE(run.worker.Terminated()) << beforeHandOver;
        stops.CancelDirectly(nullptr);
        EXPECT_TRUE(stops.TakeRequest()) << beforeHandOver;
        stops.Close();
    }
    StopHandOver stops;
    stops.Open(-1);
    RunHere ended;
    stops.CancelDirectly(&ended.worker);
    stops.CancelDirectly(nullptr);
    stops.Arrived(NoWake);
    EXPECT_FALSE(ended.worker.Terminated());
    EXPECT_TRUE(stops.TakeRequest());
    EXPECT_FALSE(stops.TakeRequest());
    stops.Close();
}

// A handler on a thread of its own (a Windows console's) may still be inside when the host takes
// the run back or puts the handlers away: neither returns before the handler has left, so neither
// the run nor the wake pipe is gone while it uses them.
std::promise<void>* handlerEntered = nullptr;
std::shared_future<void>* handlerMayLeave = nullptr;

void WakeSlowly(int) {
    handlerEntered->set_value();
    handlerMayLeave->wait();
}

TEST(StopHandOver, TheHostWaitsForAHandlerStillInside) {
    for (const bool takingTheRunBack : {true, false}) {
        StopHandOver stops;
        stops.Open(0);
        RunHere run;
        stops.CancelDirectly(&run.worker);
        std::promise<void> entered;
        std::promise<void> mayLeave;
        std::shared_future<void> leave = mayLeave.get_future().share();
        handlerEntered = &entered;
        handlerMayLeave = &leave;
        std::thread handler([&stops] { stops.Arrived(WakeSlowly); });
        entered.get_future().wait();
        std::atomic<bool> returned{false};
        std::thread host([&] {
            if (takingTheRunBack) {
                stops.CancelDirectly(nullptr);
            } else {
                stops.Close();
            }
            returned = true;
        });
        // The host has had time to return had it not waited; it must not have.
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(returned) << takingTheRunBack;
        mayLeave.set_value();
        host.join();
        handler.join();
        EXPECT_TRUE(returned);
        EXPECT_TRUE(run.worker.Terminated());
        stops.CancelDirectly(nullptr);
        stops.Close();
    }
}

}  // namespace
}  // namespace padmill
