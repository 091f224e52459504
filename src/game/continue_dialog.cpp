/*
 * Settles whether the player goes on with the question or ends the game. Paying debits rubies and
 * an earned video reward costs nothing; both close the dialog and call ContinueGame straight away.
 * Giving up sets showEndGame instead, and EndGame waits for OnCloseComplete. These three handlers
 * first check IsOpen, so a second press during the closing neither pays nor continues again.
 * timeUp has to be set before Show, which picks the phrases by it.
 */
#include "game/continue_dialog.h"

#include <string>

#include "economy/currency_controller.h"
#include "economy/rewarded_video_button.h"
#include "economy/shop_dialog.h"
#include "game/game_controller.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"
#include "ui/toast.h"

namespace quiz {

void ContinueDialog::Start() {
    Dialog::Start();
    if (messText == nullptr) messText = FindText("messText");
    if (messText2 == nullptr) messText2 = FindText("messText2");
    BindButton("yesButton", [this] { OnYesClick(); });
    BindButton("closeButton", [this] { OnCloseClick(); });
    BindButton("reportButton", [this] { OnReportClick(); });
    // The handler captures this dialog, so the connection is kept in a member beside it.
    if (videoButton != nullptr)
        videoEarned_ = videoButton->onUserEarnedReward.Connect([this] { OnEarnedReward(); });
}

void ContinueDialog::Show() {
    Dialog::Show();
    // A flag left set would make the close after a continue end the game.
    showEndGame = false;
    if (messText != nullptr) messText->SetPhrase(timeUp ? "TimeUpMess" : "WrongAnswerMess");
    if (messText2 != nullptr) messText2->SetPhrase(timeUp ? "ContinueTimeUpMess" : "ContinueWrongAnswerMess");
    if (rubyText != nullptr) {
        rubyText->SetText(TranslateFormat(
            "ContinueCost",
            {std::to_string(CONTINUE_RUBY), std::to_string(CurrencyController::GetBalance(1))}));
    }
}

void ContinueDialog::OnYesClick() {
    if (!IsOpen(*this)) return;
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    if (CurrencyController::GetBalance(1) >= CONTINUE_RUBY) {
        // The debit comes before the close: if it fails, the dialog stays open and no continue is
        // given. A balance of exactly 2 is enough; with 1 the player goes on to the shop branch
        // below.
        if (!CurrencyController::DebitBalance(1, CONTINUE_RUBY)) return;
        Close();
        if (GameController::instance != nullptr) GameController::instance->endOfGame.ContinueGame();
        return;
    }
    // Not enough rubies: the shop opens over this dialog at its ruby page, so the player can buy and
    // press yes again. Without a shop on the screen, the player is told why nothing happened.
    DialogController* dialogs = DialogController::instance;
    auto* shop = dialogs != nullptr ? dialogs->GetDialog<ShopDialog>(DialogType::Shop) : nullptr;
    if (shop != nullptr) {
        shop->SetPage(ShopDialog::RUBY_PAGE);
        dialogs->ShowDialog(shop, DialogShow::OVER_CURRENT);
    } else if (Toast::instance != nullptr) {
        Toast::instance->ShowMessage(Translate("NotEnoughRuby"), 2);
    }
}

void ContinueDialog::OnEarnedReward() {
    if (!IsOpen(*this)) return;
    Close();
    if (GameController::instance != nullptr) GameController::instance->endOfGame.ContinueGame();
}

void ContinueDialog::OnCloseClick() {
    if (!IsOpen(*this)) return;
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Close();
    // Read by OnCloseComplete, which is expected to run after Close has returned.
    showEndGame = true;
}

void ContinueDialog::OnCloseComplete() {
    Dialog::OnCloseComplete();
    // After a paid or free continue the flag is false, so the end of the closing does nothing more
    // here.
    if (!showEndGame) return;
    showEndGame = false;
    if (GameController::instance != nullptr) GameController::instance->endOfGame.EndGame();
}

// Leaves this dialog open and showEndGame untouched, so the player still has to choose.
void ContinueDialog::OnReportClick() {
    if (GameController::instance != nullptr) GameController::instance->OpenReportDialog();
}

}  // namespace quiz
