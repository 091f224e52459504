#pragma once
// Turns the wall-clock time between two frames of a window into the game time the second one runs.
// A frame runs what the loop chose to sleep (until the next due task) and at most one frame's worth
// (Engine::kMaxFrameSeconds) more. Time spent in the background, minimised, or stalled is not made up
// for: whoever must know how long the app was away asks the device clock (the countdown does).
#include <algorithm>

#include "engine/engine.h"

namespace engine {

class FrameClock {
  public:
    // The loop starts at wall time `now` (seconds).
    explicit FrameClock(double now) : last_(now) {}

    // A frame at wall time `now`, after the loop chose to wait `plannedWait` seconds for it: the seconds
    // of game time to run. None while paused.
    double Tick(double now, double plannedWait) {
        double elapsed = now - last_;
        last_ = now;
        if (paused_ || !(elapsed > 0)) return 0;
        return std::min(elapsed, std::max(0.0, plannedWait) + Engine::kMaxFrameSeconds);
    }
    // Wall seconds since the last frame.
    double Since(double now) const { return now - last_; }

    // The app went to the background, and came back at wall time `now`: the time between counts for
    // nothing.
    void Pause() { paused_ = true; }
    void Resume(double now) {
        paused_ = false;
        last_ = now;
    }
    bool paused() const { return paused_; }

  private:
    double last_;
    bool paused_ = false;
};

}  // namespace engine
