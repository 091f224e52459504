#pragma once
// An on/off switch: a button that flips its state on each click and shows the picture of the state.
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/widgets.h"

namespace quiz {

class OnOffSwitch : public engine::Behaviour {
  public:
    std::string onSprite = "switch_on";
    std::string offSprite = "switch_off";
    // Raised after a click flipped the switch, with the new state.
    engine::Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Sets the state and its picture without raising onValueChanged.
    void SetIsOn(bool on);

    void Awake() override;

  private:
    bool isOn_ = true;
};

}  // namespace quiz
