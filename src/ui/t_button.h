#pragma once
// An on/off button, and the switches of the music and the sound. Each switch shows its stored setting
// when it starts; a click sounds (the base click, heard while sound was on), flips it and stores it, and
// the setting takes effect at once.
#include <string>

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

// Sound and music together: on when sound is.
class ButtonMusicSoundToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};

class ButtonMusicToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};

class ButtonSoundToggle : public TButton {
  public:
    void Start() override;
    void OnButtonClick() override;
};

}  // namespace quiz
