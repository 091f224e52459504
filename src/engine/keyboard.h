#pragma once
// Keyboard play. A key bound to a button presses it exactly as a click would, and only when a click could
// reach it: interactable, active and top-most at its centre, so an open dialog or a busy screen guards
// keys as it guards the pointer. Tab and the arrow keys move a focus ring over the buttons a click could
// reach and Enter or Space presses it. While the keyboard was the last input, buttons that have a key
// hint show it; the next pointer move hides the hints and the ring.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets.h"

namespace engine {

class Engine;

// Lower-case key names as the window and scripts give them: "a", "1", "f1", "return", "space", "tab",
// "left". "Enter" and the keypad's Enter are "return"; keypad digits are digits.
std::string NormalizeKey(std::string_view name);

// Lets `button` be pressed by any of `keys` (normalised names); `hint` is shown on it in keyboard mode.
void BindKeys(Button& button, std::vector<std::string> keys, std::string hint = {});

class Keyboard {
  public:
    explicit Keyboard(Engine& engine) : engine_(engine) {}
    // A key of this frame (normalised). True when it pressed a button or moved the focus.
    bool Press(const std::string& key);
    // The pointer moved or pressed: the hints and the ring hide.
    void PointerUsed();
    // After a scene change: buttons built since get their hints.
    void Refresh();
    bool keyboardMode() const { return keyboardMode_; }
    Button* focused() const;
    // A click could reach the button now.
    bool Reachable(const Button& button) const;

    static constexpr std::string_view kHintNode = "keyHint";
    static constexpr std::string_view kRingNode = "focusRing";

  private:
    std::vector<Button*> ReachableButtons() const;
    void PressButton(Button& button);
    void SetFocus(Button* button);
    void ShowHints(bool show);

    Engine& engine_;
    bool keyboardMode_ = false;
    std::weak_ptr<const void> focusAlive_;
    Button* focused_ = nullptr;
    std::weak_ptr<const void> ringAlive_;
    Node* ring_ = nullptr;
    std::vector<std::pair<std::weak_ptr<const void>, Node*>> hints_;
};

}  // namespace engine
