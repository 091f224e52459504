#pragma once
// The host-voice switch: shows the stored setting when it starts; a click sounds, flips it, shows the
// matching picture and stores it. What the host does about it (reading again, or falling silent) is the
// play screen's, through a second listener on the same button.
#include <string>

#include "ui/my_button.h"

namespace quiz {

class ButtonMCToggle : public MyButton {
  public:
    // The pictures the node's image shows when on and when off.
    std::string on = "switch_on";
    std::string off = "switch_off";

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);

    void Start() override;
    void OnButtonClick() override;

  private:
    bool isOn = true;
};

}  // namespace quiz
