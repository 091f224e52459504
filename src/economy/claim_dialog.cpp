#include "economy/claim_dialog.h"

#include <string>

#include "economy/currency_controller.h"
#include "engine/keyboard.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_state.h"
#include "ui/ui_builder.h"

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

void ClaimDialog::Grant(int value, int currencyIndex) {
    if (IsOpen(*this)) {
        if (currencyIndex != currency) {
            CurrencyController::CreditBalance(currencyIndex, value);
            return;
        }
        amount += value;
        if (coinTxt != nullptr) coinTxt->SetText(std::to_string(amount));
        return;
    }
    amount = value;
    currency = currencyIndex;
    if (DialogController::instance != nullptr) {
        DialogController::instance->ShowDialog(this, DialogShow::OVER_CURRENT);
    } else {
        Show();
    }
}

ClaimDialog& BuildClaimDialog(engine::Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Claim, {800, 720});
    b.Title("ClaimTitle");
    engine::Node& iconNode = b.panel().AddChild("icon");
    iconNode.SetAnchor({0.5f, 0.38f});
    iconNode.SetSize({180, 180});
    auto& image = ui::AddPicture(iconNode, "play_coin");
    image.SetPreserveAspect(true);
    auto& text = ui::AddText(b.panel(), "coinTxt", std::string(), {0.5f, 0.6f}, {600, 110}, 84, ui::kGold);
    text.SetFont(engine::FontRole::Bold);
    engine::BindKeys(b.Button("claimButton", "ClaimButton", {0.5f, 0.84f}), {"return", "space"});
    auto& dialog = b.Finish<ClaimDialog>();
    dialog.enableAd = false;  // it follows a video or a purchase the player has just made
    dialog.icon = &image;
    dialog.coinTxt = &text;
    return dialog;
}

}  // namespace quiz
