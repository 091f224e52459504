#include "ui/t_button.h"

#include "engine/widgets.h"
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

void ButtonMusicSoundToggle::Start() {
    TButton::Start();
    SetIsOn(Sound::IsEnabled());
}

void ButtonMusicSoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Sound::SetEnabled(IsOn());
    Music::SetEnabled(IsOn(), true);
}

void ButtonMusicToggle::Start() {
    TButton::Start();
    SetIsOn(Music::IsEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Music::SetEnabled(IsOn(), true);
}

void ButtonSoundToggle::Start() {
    TButton::Start();
    SetIsOn(Sound::IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Sound::SetEnabled(IsOn());
}

}  // namespace quiz
