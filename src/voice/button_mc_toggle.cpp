/*
 * Flips a flag and its picture on each click, then stores the flag; SetIsOn alone leaves the
 * stored setting untouched.
 */
#include "voice/button_mc_toggle.h"

#include "engine/widgets.h"
#include "records/prefs.h"

namespace quiz {

void ButtonMCToggle::SetIsOn(bool value) {
    isOn = value;
    if (auto* image = node().Get<engine::Image>()) image->SetSprite(isOn ? on : off);
}

void ButtonMCToggle::Start() {
    MyButton::Start();
    SetIsOn(Prefs::MCEnabled());
}

void ButtonMCToggle::OnButtonClick() {
    MyButton::OnButtonClick();
    SetIsOn(!isOn);
    Prefs::SetMCEnabled(isOn);
}

}  // namespace quiz
