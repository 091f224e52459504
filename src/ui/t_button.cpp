/*
 * Keeps the flag, the picture and the stored setting in step. A click goes through the base class
 * first, which flips isOn, and the derived switch then stores the new value. The audio switches
 * also reread their setting on AudioSettingChanged, so several of them stay alike.
 */
#include "ui/t_button.h"

#include "engine/widgets.h"
#include "records/prefs.h"
#include "ui/audio.h"

namespace quiz {

void TButton::SetIsOn(bool value) {
    isOn = value;
    if (auto* image = node().Get<engine::Image>()) image->SetSprite(isOn ? on : off);
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    SetIsOn(!isOn);
}

void SettingToggle::Start() {
    TButton::Start();
    SetIsOn(Setting());
    changed_ = AudioSettingChanged().Connect([this] { SetIsOn(Setting()); });
}

bool ButtonMusicSoundToggle::Setting() const {
    return Sound::IsEnabled();
}

void ButtonMusicSoundToggle::OnButtonClick() {
    SettingToggle::OnButtonClick();
    Sound::SetEnabled(IsOn());
    Music::SetEnabled(IsOn(), true);
}

bool ButtonMusicToggle::Setting() const {
    return Music::IsEnabled();
}

void ButtonMusicToggle::OnButtonClick() {
    SettingToggle::OnButtonClick();
    Music::SetEnabled(IsOn(), true);
}

bool ButtonSoundToggle::Setting() const {
    return Sound::IsEnabled();
}

void ButtonSoundToggle::OnButtonClick() {
    SettingToggle::OnButtonClick();
    Sound::SetEnabled(IsOn());
}

void ButtonMCToggle::Start() {
    TButton::Start();
    // Read once: this switch follows no change event, so a change made elsewhere does not show on
    // it.
    SetIsOn(Prefs::MCEnabled());
}

void ButtonMCToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Prefs::SetMCEnabled(IsOn());
}

}  // namespace quiz
