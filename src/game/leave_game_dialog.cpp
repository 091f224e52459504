#include "game/leave_game_dialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "economy/currency_controller.h"
#include "game/dialog_state.h"
#include "game/game_controller.h"
#include "records/prefs.h"
#include "ui/audio.h"
#include "ui/phrases.h"

namespace quiz {

void LeaveGameDialog::Start() {
    Dialog::Start();
    if (messageText == nullptr) messageText = FindText("messageText");
    BindButton("leaveGameButton", [this] { LeaveGame(); });
    BindButton("closeButton", [this] {
        if (!IsOpen(*this)) return;
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
}

void LeaveGameDialog::Show() {
    Dialog::Show();
    if (messageText != nullptr)
        messageText->SetText(TranslateFormat("ExitGameMess", {std::to_string(coinToReceive)}));
}

void LeaveGameDialog::LeaveGame() {
    if (!IsOpen(*this)) return;
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    if (GameController::instance != nullptr) GameController::instance->LeaveGameClick(0.8f);
    CurrencyController::CreditBalance(0, coinToReceive);
    std::int64_t won = std::int64_t{Prefs::WinCoins()} + coinToReceive;
    Prefs::SetWinCoins(static_cast<int>(
        std::clamp<std::int64_t>(won, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    Close();
}

}  // namespace quiz
