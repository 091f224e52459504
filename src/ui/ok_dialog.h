#pragma once
// A message with one button. Its button is "okButton"; its texts "title" and "message".
#include <functional>

#include "ui/dialog.h"

namespace quiz {

class OkDialog : public Dialog {
  public:
    std::function<void()> onOkClick;
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;

    void Start() override;
    // Default click sound, onOkClick, then Close.
    virtual void OnOkClick();
};

}  // namespace quiz
