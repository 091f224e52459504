#pragma once
// Keyboard play. A key bound to a button presses it exactly as a click would, and only when a click could
// reach it: interactable, active and top-most at its centre, so an open dialog or a busy screen guards
// keys as it guards the pointer. Tab and the arrow keys move a focus ring over the buttons and text fields
// a click could reach, in reading order, starting at the default button (the one Enter presses); Enter or
// Space presses the focused button. While the keyboard was the last input, a button whose key would press
// it now shows that key as a hint; the next pointer move hides the hints and the ring.
//
// A text field with the focus owns the keyboard: every key but Tab and Enter is its own (a space typed
// there presses nothing), Tab moves on, and Enter presses the default button, if there is one.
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
    // A key of this frame (normalised). True when it pressed a button, moved the focus or went to a field.
    bool Press(const std::string& key);
    // The focused field takes the key, so nothing else may see it.
    bool FieldOwns(const std::string& key) const;
    // Typed text goes to the focused field only. True when a field took it.
    bool Type(const std::string& text);
    // The pointer moved or pressed: the hints and the ring hide (a focused field keeps its ring).
    void PointerUsed();
    // A press started on `handler` (null: on nothing): a text field takes the focus, anything else
    // takes it from a field.
    void PointerPressed(PointerHandler* handler);
    // Gives a text field the focus, as a press on it would.
    void Focus(TextInput& field);
    // After a scene change: buttons built since get their hints.
    void Refresh();
    // Once a frame: each hint shows only while its key would press its button, and a field that can no
    // longer take text loses the focus.
    void Update();
    bool keyboardMode() const { return keyboardMode_; }
    Button* focused() const;
    TextInput* focusedField() const;
    // A click could reach the button now.
    bool Reachable(const Button& button) const;

    static constexpr std::string_view kHintNode = "keyHint";
    static constexpr std::string_view kRingNode = "focusRing";

  private:
    Component* focus() const;
    bool Reachable(const TextInput& field) const;
    bool OnTop(const Node& node) const;
    // Buttons and fields a click could reach, in tree order (the last is top-most).
    std::vector<Component*> ReachableTargets() const;
    Button* DefaultButton(const std::vector<Component*>& targets) const;
    void MoveFocus(bool forward, const std::vector<Component*>& targets);
    void PressButton(Button& button);
    void SetFocus(Component* target);
    void CreateHints();
    void UpdateHints();

    Engine& engine_;
    bool keyboardMode_ = false;
    std::weak_ptr<const void> focusAlive_;
    Component* focus_ = nullptr;
    std::weak_ptr<const void> ringAlive_;
    Node* ring_ = nullptr;
    std::vector<std::pair<std::weak_ptr<const void>, Node*>> hints_;
};

}  // namespace engine
