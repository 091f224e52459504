#pragma once
// Buttons that open a dialog: any kind in any show mode, and the pause button.
#include "ui/dialog_type.h"
#include "ui/my_button.h"

namespace quiz {

class ButtonOpenDialog : public MyButton {
  public:
    DialogType dialogType = DialogType::RateGame;
    DialogShow dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
    void OnButtonClick() override;
};

// Opens the pause dialog in place of any open one.
class ButtonPause : public MyButton {
  public:
    void OnButtonClick() override;
};

}  // namespace quiz
