#pragma once
// A question with two answers. Its buttons are "yesButton" and "noButton"; its texts "title" and
// "message". QuitGameDialog quits the app on yes.
#include <functional>

#include "ui/dialog.h"

namespace quiz {

class YesNoDialog : public Dialog {
  public:
    std::function<void()> onYesClick;
    std::function<void()> onNoClick;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;

    void Start() override;
    // onYesClick, the Default click sound, then Close.
    virtual void OnYesClick();
    // onNoClick, the Default click sound, then Close.
    virtual void OnNoClick();
};

class QuitGameDialog : public YesNoDialog {
  public:
    void Start() override;
};

}  // namespace quiz
