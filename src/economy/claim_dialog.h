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
    // Opens the dialog over the current one for `value` of `currencyIndex`. When it is already open, a
    // grant of the same currency adds to what it shows and one of the other currency is paid at once, so
    // that no grant replaces another unpaid.
    void Grant(int value, int currencyIndex);
};

// The dialog in the house look under `parent` (the screen's dialog layer).
ClaimDialog& BuildClaimDialog(engine::Node& parent);

}  // namespace quiz
