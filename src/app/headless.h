#pragma once
// Runs the game without a window on simulated time: time jumps from one due task, call or tween event
// to the next (at most a third of a second at a time), so a simulated minute costs a few hundred frames.
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "platform/clock.h"

namespace app {

class HeadlessDriver {
  public:
    // `clock` is the device clock that `wait` moves along with game time (may be null).
    HeadlessDriver(engine::Engine& engine, platform::ManualClock* clock) : engine_(engine), clock_(clock) {}

    // Runs `seconds` of game time. While the app is paused no frames run, only the device clock moves,
    // as on a phone in the background.
    void Advance(double seconds);
    // One frame that takes no time: applies queued input, runs what was left for the next frame.
    void Frame() { engine_.Step(0); }
    // Presses and releases the pointer at the middle of the node, through the hit test like a player.
    // Fails when no active node matches `path`.
    bool Click(std::string_view path, std::string& error);
    void Back();
    void Key(std::string name);
    // Text typed into the focused text input.
    void Type(const std::string& text);
    // The player closes the window: the game keeps what it must, and the run ends.
    void Close() { engine_.CloseApp(); }
    void Pause() { engine_.SetAppPaused(true); }
    void Resume() { engine_.SetAppPaused(false); }
    void MoveClock(double seconds) {
        if (clock_ != nullptr) clock_->Advance(seconds);
    }

    // `path` is a node name or a '/'-separated path of names; the first active match in tree order.
    engine::Node* Find(std::string_view path) const;
    // One active node a line: depth, name, text, button state, image, fill, group alpha.
    std::string Dump(engine::Node* from) const;
    engine::Engine& engine() { return engine_; }

  private:
    engine::Engine& engine_;
    platform::ManualClock* clock_;
};

}  // namespace app
