// The game time a window's frame runs for the wall time since the one before.
#include "engine/frame_clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr double kFrame = Engine::kMaxFrameSeconds;

TEST(FrameClock, RunsTheChosenSleepAndAFrameMoreButNeverMakesUpForTimeAway) {
    struct Case {
        const char* what;
        double since;    // wall seconds since the frame before
        double planned;  // the sleep the loop chose for this frame
        double runs;     // game seconds the frame runs
    };
    const Case cases[] = {
        {"a frame while animating", 1.0 / 60, 0, 1.0 / 60},
        {"an idle sleep until the next task", 1.0, 1.0, 1.0},
        {"woken early by input", 0.2, 1.0, 0.2},
        {"a stall of the frame before", 5.0, 0, kFrame},
        {"an idle sleep that stalled on", 10.0, 1.0, 1.0 + kFrame},
        {"a clock that went backwards", -1.0, 0, 0},
    };
    for (const Case& c : cases) {
        FrameClock clock(100);
        EXPECT_NEAR(clock.Tick(100 + c.since, c.planned), c.runs, 1e-9) << c.what;
    }
}

TEST(FrameClock, TheFirstFrameAfterThePauseRunsOnlyTheTimeSinceTheReturn) {
    FrameClock clock(0);
    EXPECT_DOUBLE_EQ(clock.Tick(0.5, 0.5), 0.5);
    clock.Pause();
    EXPECT_EQ(clock.Tick(1.5, 1.0), 0) << "no game time while in the background";
    clock.Resume(2.4);
    EXPECT_NEAR(clock.Tick(2.41, 0), 0.01, 1e-9) << "not the 0.9 s since the last frame in the background";
}

}  // namespace
}  // namespace engine
