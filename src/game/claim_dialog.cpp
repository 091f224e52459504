#include "game/claim_dialog.h"

#include <string>

#include "economy/currency_controller.h"
#include "ui/audio.h"
#include "ui/dialog_state.h"

namespace quiz {

void ClaimDialog::Start() {
    Dialog::Start();
    if (coinTxt == nullptr) coinTxt = FindText("coinTxt");
    BindButton("claimButton", [this] { OnClaimClick(); });
}

void ClaimDialog::Show() {
    Dialog::Show();
    if (coinTxt != nullptr) coinTxt->SetText(std::to_string(amount));
    if (icon != nullptr) icon->SetSprite(currency != 0 ? ruby : coin);
}

void ClaimDialog::OnClaimClick() {
    Close();
    Sound::PlayButton(Sound::Button::Default, 0.5f);
}

// The reward is paid by the close itself, so the back key and a press outside pay it too. A close
// asked for while the dialog is already closing is not a second claim.
void ClaimDialog::Close() {
    bool claiming = IsOpen(*this);
    Dialog::Close();
    if (claiming) CurrencyController::CreditBalance(currency, amount);
}

}  // namespace quiz
