/*
 * Hooks the button widget's click to the virtual OnButtonClick, so a subclass's override runs on
 * each click.
 */
#include "ui/my_button.h"

#include "ui/audio.h"

namespace quiz {

void MyButton::Start() {
    if (button == nullptr) button = node().Get<engine::Button>();
    if (button != nullptr) button->AddListener([this] { OnButtonClick(); });
}

void MyButton::OnButtonClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
}

}  // namespace quiz
