#include "ui/on_off_switch.h"

namespace quiz {

void OnOffSwitch::SetIsOn(bool on) {
    isOn_ = on;
    if (auto* image = node().Get<engine::Image>()) image->SetSprite(on ? onSprite : offSprite);
}

// Wired at creation so that a click works from the first frame; the node's Button must be added first.
void OnOffSwitch::Awake() {
    auto* button = node().Get<engine::Button>();
    if (button == nullptr) button = &node().Add<engine::Button>();
    button->AddListener([this] {
        SetIsOn(!isOn_);
        onValueChanged.Raise(isOn_);
    });
}

}  // namespace quiz
