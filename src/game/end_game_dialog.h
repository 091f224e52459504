#pragma once
// The result of a game: the money and coins reached, a replay that stakes the same bet again, and the
// way home. Buttons: "replayButton", "homeButton"; it closes through these only.
#include "game/play_screen_data.h"
#include "ui/dialog.h"

namespace quiz {

class EndGameDialog : public Dialog {
  public:
    engine::Text* moneyText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* title = nullptr;
    engine::Text* betText = nullptr;
    engine::Node* hasCorrect = nullptr;
    engine::Node* noCorrect = nullptr;
    engine::Node* normalContent = nullptr;
    engine::Node* victoryContent = nullptr;
    engine::Node* coinIcon = nullptr;
    engine::Image* overlay = nullptr;
    engine::Color normalOverlayColor = PlayScreenData().normalOverlayColor;
    engine::Color victoryOverlayColor = PlayScreenData().victoryOverlayColor;
    // Where the celebration of a win is made; the dialog's own node when unset.
    engine::Node* effectParent = nullptr;
    bool gotoHome = false;

    void Start() override;
    void Show() override;
    void Close() override;
    void OnReplayClick();
    void PlayNewGame(int betIndex);
    void OnHomeClick();

  private:
    void CreateEndParticle();
};

}  // namespace quiz
