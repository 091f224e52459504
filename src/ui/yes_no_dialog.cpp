/*
 * Gives both answers the same sequence: callback, click sound, Close, so a callback runs before
 * the dialog closes.
 */
#include "ui/yes_no_dialog.h"

#include "engine/engine.h"
#include "ui/audio.h"

namespace quiz {

void YesNoDialog::Start() {
    Dialog::Start();
    if (title == nullptr) title = FindText("title");
    if (message == nullptr) message = FindText("message");
    BindButton("yesButton", [this] { OnYesClick(); });
    BindButton("noButton", [this] { OnNoClick(); });
}

void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    Close();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    Close();
}

void QuitGameDialog::Start() {
    YesNoDialog::Start();
    // Set after the base start, this replaces an onYesClick assigned earlier. The button reads the
    // member at click time, so binding first is fine.
    onYesClick = [] {
        if (engine::Engine::Exists()) engine::Engine::Get().Quit();
    };
}

}  // namespace quiz
