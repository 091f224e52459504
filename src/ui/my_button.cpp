#include "ui/my_button.h"

#include "ui/ui_sound.h"

namespace quiz {

void MyButton::Start() {
    if (button == nullptr) button = node().Get<engine::Button>();
    if (button != nullptr) button->AddListener([this] { OnButtonClick(); });
}

void MyButton::OnButtonClick() {
    PlayButtonSound(SoundButton::Button2, 0.5f);
}

}  // namespace quiz
