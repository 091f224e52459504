#pragma once
// The settings dialog of the home screen: the music and the sound switches, each stored and heard at
// once, and the close button.
#include "ui/dialog.h"

namespace engine {
class Node;
}

namespace quiz {

class ButtonMusicToggle;
class ButtonSoundToggle;

class SettingsDialog : public Dialog {
  public:
    ButtonMusicToggle* musicToggle = nullptr;
    ButtonSoundToggle* soundToggle = nullptr;

    void Start() override;
    void OnCloseClick();
};

// Under `parent` (the home screen's dialogs), hidden: "Settings" with "musicToggle", "soundToggle" and
// "closeButton".
SettingsDialog& BuildSettingsDialog(engine::Node& parent);

}  // namespace quiz
