#pragma once
// Shows a reward granted by the shop and pays it into the wallet when it closes, however it is closed.
// Button: "claimButton".
#include <string>

#include "ui/dialog.h"

namespace quiz {

class ClaimDialog : public Dialog {
  public:
    engine::Text* coinTxt = nullptr;
    std::string coin = "play_coin";
    std::string ruby = "play_ruby";
    engine::Image* icon = nullptr;
    int amount = 0;
    int currency = 0;

    void Start() override;
    void Show() override;
    void OnClaimClick();
    void Close() override;
};

}  // namespace quiz
