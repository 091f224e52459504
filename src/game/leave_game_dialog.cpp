/*
 * Asks whether to leave the running game and, when the controller accepts, pays out coinToReceive,
 * which must be set before Show because Show writes it into the message.
 */
#include "game/leave_game_dialog.h"

#include <string>

#include "game/end_of_game.h"
#include "game/game_controller.h"
#include "ui/audio.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"

namespace quiz {

void LeaveGameDialog::Start() {
    Dialog::Start();
    if (messageText == nullptr) messageText = FindText("messageText");
    BindButton("leaveGameButton", [this] { LeaveGame(); });
    BindButton("closeButton", [this] {
        // A press that arrives when the dialog is not open does nothing, not even a sound.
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
    GameController* game = GameController::instance;
    // The payout hangs on LeaveGameClick returning true; if it refuses or no controller exists,
    // nothing is paid, yet the dialog still closes.
    if (game != nullptr && game->endOfGame.LeaveGameClick(0.8f)) EndOfGame::PayOut(coinToReceive);
    Close();
}

}  // namespace quiz
