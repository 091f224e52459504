// The end of a game: the continue offer and what paying for it does, the solution, the payout and the
// result dialog, and leaving.
#include "game/end_of_game.h"

#include <cmath>
#include <string>

#include "economy/currency_controller.h"
#include "engine/engine.h"
#include "game/continue_dialog.h"
#include "game/end_game_dialog.h"
#include "game/game_controller.h"
#include "game/leave_game_dialog.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "records/prefs.h"
#include "records/statistics.h"
#include "records/user_level.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/timer.h"

namespace quiz {
namespace {

// The dialog of that kind on the current screen; a missing one is logged by name.
template <class T>
T* DialogOf(DialogType type) {
    DialogController* dialogs = DialogController::instance;
    T* dialog = dialogs != nullptr ? dialogs->GetDialog<T>(type) : nullptr;
    if (dialog == nullptr)
        platform::LogError("play screen: no " + std::string(DialogTypeName(type)) + " dialog");
    return dialog;
}

void Show(Dialog* dialog) {
    if (dialog != nullptr) DialogController::instance->ShowDialog(dialog, DialogShow::REPLACE_CURRENT);
}

}  // namespace

void EndOfGame::PayOut(int coins) {
    CurrencyController::CreditBalance(0, coins);
    Prefs::AddWinCoins(coins);
}

// --- the continue offer ---

void EndOfGame::ShowContinueDialog(bool timeUp) {
    offerAfterTimeUp_ = timeUp;
    Timer::Schedule(&game_, 1.0, [this, timeUp] {
        game_.countdown.Stop();
        if (auto* dialog = DialogOf<ContinueDialog>(DialogType::Continue)) {
            dialog->timeUp = timeUp;
            Show(dialog);
        }
        game_.StopSpeaking();
    });
}

void EndOfGame::ContinueGame() {
    GameController& g = game_;
    g.SetInteractableSupportButton(g.support5050, false);
    g.interactable = true;
    g.isAnswerSelected = false;
    g.remainAnswerCount -= 1;
    // The wrong answer that brought the offer leaves the screen; after a time-out nothing does. The time
    // left says nothing about it: an answer chosen in the last tenth runs the countdown out, and a stay in
    // the background while the offer is open takes the time away.
    engine::Node* sliding = nullptr;
    if (!offerAfterTimeUp_ && g.lastAnswerIndex >= 0 && g.lastAnswerIndex < 4) {
        sliding = g.answerButtons[static_cast<std::size_t>(g.lastAnswerIndex)];
        g.lifelines.SlideAnswerOut(g.lastAnswerIndex);
    }
    // The answer on its way out is no longer one to choose.
    for (engine::Node* button : g.answerButtons) {
        if (button->activeSelf() && button != sliding) button->Get<engine::Button>()->SetInteractable(true);
    }
    g.countdown.beginOutTime = std::trunc(CUtils::GetCurrentTime());
    g.countdown.Start();
    Music::UnMute();
}

// --- the result ---

void EndOfGame::EndGame() {
    game_.StopSpeaking();
    ShowSolutionAnswer();
}

void EndOfGame::ShowSolutionAnswer() {
    int correct = game_.question.correctAnswer - 1;
    auto pay = [this] { game_.Schedule(0.5, [this] { PayAndShowEndGame(); }); };
    if (correct < 0 || correct > 3) {
        game_.Schedule(2.5, pay);
        return;
    }
    game_.AnimateRightAnswerButton(*game_.answerButtons[static_cast<std::size_t>(correct)], pay);
}

void EndOfGame::PayAndShowEndGame() {
    if (over_) return;
    over_ = true;
    PayOut(game_.ladder.CoinsReached());
    Show(DialogOf<EndGameDialog>(DialogType::EndGame));
    game_.interactable = true;
}

void EndOfGame::WinGame() {
    if (over_) return;
    over_ = true;
    int coins = game_.ladder.CoinsReached();
    PayOut(coins);
    Show(DialogOf<EndGameDialog>(DialogType::EndGame));
    Music::Mute();
    Prefs::AddNumWins(1);
    platform::LogEvent("Winner", {{"language", Prefs::GetLanguage()}});
}

// --- leaving ---

void EndOfGame::ConfirmExit() {
    if (over_) return;
    auto* dialog = DialogOf<LeaveGameDialog>(DialogType::LeaveGame);
    if (dialog == nullptr) return;
    dialog->coinToReceive = game_.ladder.CoinsReached();
    Show(dialog);
}

bool EndOfGame::LeaveGameClick(float delay) {
    if (!Leave()) return false;
    game_.Schedule(delay, [] { CUtils::LoadScene(HOME_SCENE, false); });
    return true;
}

void EndOfGame::QuitGame() {
    if (Leave()) PayOut(game_.ladder.CoinsReached());
}

bool EndOfGame::Leave() {
    if (over_) return false;
    over_ = true;
    game_.StopAllTasks();
    game_.StopSpeaking();
    UserLevel::AddXP(game_.currentQuestion);
    UpdateStatisticBeforeLeaveGame();
    return true;
}

void EndOfGame::UpdateStatisticBeforeLeaveGame() {
    Statistics::UpdateStatisticBeforeLeaveGame(game_.currentQuestion);
}

}  // namespace quiz
