/*
 * Runs a one-button message dialog: the start hook finds the texts not already set and binds the
 * button.
 */
#include "ui/ok_dialog.h"

#include "ui/audio.h"

namespace quiz {

void OkDialog::Start() {
    Dialog::Start();
    if (title == nullptr) title = FindText("title");
    if (message == nullptr) message = FindText("message");
    BindButton("okButton", [this] { OnOkClick(); });
}

void OkDialog::OnOkClick() {
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    // Called before Close, so the handler runs before this click starts the close animation.
    if (onOkClick) onOkClick();
    Close();
}

}  // namespace quiz
