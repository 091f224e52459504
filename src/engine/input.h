#pragma once
// Input of one frame. The platform layer queues events; Engine::Step applies them at the start of the
// next frame, dispatches presses, releases and drags to pointer handlers, and keeps the frame's flags for
// behaviours to read in their Update.
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace engine {

class Input {
  public:
    enum class Kind { PointerDown, PointerMove, PointerUp, Back, Key, Text, Hover };
    struct Event {
        Kind kind;
        Vec2 position{};
        std::string key;
    };

    void QueuePointerDown(Vec2 p) { queue_.push_back({Kind::PointerDown, p, {}}); }
    void QueuePointerMove(Vec2 p) { queue_.push_back({Kind::PointerMove, p, {}}); }
    void QueuePointerUp(Vec2 p) { queue_.push_back({Kind::PointerUp, p, {}}); }
    // The mouse moved with no button held: only ends keyboard mode.
    void QueuePointerHover() { queue_.push_back({Kind::Hover, {}, {}}); }
    void QueueBack() { queue_.push_back({Kind::Back, {}, {}}); }
    void QueueKey(std::string name) { queue_.push_back({Kind::Key, {}, std::move(name)}); }
    // Typed text (UTF-8), as the keyboard or an input method composed it.
    void QueueText(std::string text) { queue_.push_back({Kind::Text, {}, std::move(text)}); }
    bool hasQueued() const { return !queue_.empty(); }

    // This frame's state.
    bool backKeyDown() const { return back_; }
    bool pointerDown() const { return down_; }
    bool pointerUp() const { return up_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    // The text typed this frame.
    const std::string& typedText() const { return text_; }
    // Any spelling of the key's name: "F2", "f2".
    bool KeyDown(std::string_view name) const;

  private:
    friend class Engine;
    std::vector<Event> queue_;
    bool back_ = false;
    bool down_ = false;
    bool up_ = false;
    bool held_ = false;
    Vec2 position_{};
    std::vector<std::string> keys_;
    std::string text_;
};

}  // namespace engine
