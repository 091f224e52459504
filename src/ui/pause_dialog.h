#pragma once
// The pause dialog: yes goes to the menu (the home screen), no continues. Its two switches, "music" and
// "sound", show the stored settings when it starts and are stored and applied when the player leaves it
// either way.
#include "engine/event.h"
#include "ui/on_off_switch.h"
#include "ui/yes_no_dialog.h"

namespace quiz {

class PauseDialog : public YesNoDialog {
  public:
    OnOffSwitch* music = nullptr;
    OnOffSwitch* sound = nullptr;

    void Start() override;
    // Wired to both switches: the Default click sound.
    void OnToggleChanged();

    // The stored settings ("music_enabled", "sound_enabled"; on when absent).
    static bool MusicSetting();
    static bool SoundSetting();

  private:
    void SaveSettings();
    engine::Connection musicChanged_;
    engine::Connection soundChanged_;
};

}  // namespace quiz
