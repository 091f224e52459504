#pragma once
// The base of the game's own clickable buttons: every click plays Button2 at half volume, then the
// subclass acts.
#include "engine/behaviour.h"
#include "engine/widgets.h"

namespace quiz {

class MyButton : public engine::Behaviour {
  public:
    // The button widget; the one on the same node when unset.
    engine::Button* button = nullptr;

    // Makes the widget's click call OnButtonClick.
    void Start() override;
    // Subclasses call the base first, so every such button clicks.
    virtual void OnButtonClick();
};

}  // namespace quiz
