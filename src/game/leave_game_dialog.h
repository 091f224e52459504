#pragma once
// Confirms leaving a running game with the coins of the last rung answered. "leaveGameButton" leaves;
// any other close ("closeButton", the back key, a press outside) leaves the game running.
#include "ui/dialog.h"

namespace quiz {

class LeaveGameDialog : public Dialog {
  public:
    engine::Text* messageText = nullptr;
    int coinToReceive = 0;

    void Start() override;
    void Show() override;
    void LeaveGame();
};

}  // namespace quiz
