#pragma once
// An on/off button, and the switches of the music, the sound and the host's voice. Each switch shows its
// stored setting when it starts; a click sounds (the base click, heard while sound was on), flips it and
// stores it, and the setting takes effect at once.
#include <string>

#include "engine/event.h"
#include "ui/my_button.h"

namespace quiz {

class TButton : public MyButton {
  public:
    // The two pictures: the sprite the node's image shows when on and when off.
    std::string on = "switch_on";
    std::string off = "switch_off";

    bool IsOn() const { return isOn; }
    // Stores the state and shows the matching picture.
    void SetIsOn(bool value);

    // The base click, then the flip.
    void OnButtonClick() override;

  protected:
    bool isOn = true;
};

// A switch of a stored setting: shows it from its start hook on, and again whenever any switch or dialog
// changes it.
class SettingToggle : public TButton {
  public:
    void Start() override;

  protected:
    virtual bool Setting() const = 0;

  private:
    engine::Connection changed_;
};

// Sound and music together: on when sound is.
class ButtonMusicSoundToggle : public SettingToggle {
  public:
    void OnButtonClick() override;

  protected:
    bool Setting() const override;
};

class ButtonMusicToggle : public SettingToggle {
  public:
    void OnButtonClick() override;

  protected:
    bool Setting() const override;
};

class ButtonSoundToggle : public SettingToggle {
  public:
    void OnButtonClick() override;

  protected:
    bool Setting() const override;
};

// The host's voice ("mc_enabled"). What the host does about a click (reading again, or falling silent)
// is the play screen's, through a second listener on the same button.
class ButtonMCToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};

}  // namespace quiz
