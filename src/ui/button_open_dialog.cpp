/*
 * Runs the base button's click first, then asks the live dialog controller for the dialog; with no
 * controller the click opens nothing.
 */
#include "ui/button_open_dialog.h"

#include "ui/dialog_controller.h"

namespace quiz {

void ButtonOpenDialog::OnButtonClick() {
    MyButton::OnButtonClick();
    if (auto* controller = DialogController::instance) controller->ShowDialog(dialogType, dialogShow);
}

void ButtonPause::OnButtonClick() {
    MyButton::OnButtonClick();
    if (auto* controller = DialogController::instance)
        controller->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}

}  // namespace quiz
