#pragma once
// Offered after a wrong answer while more than two answers were on screen, and after a time-out: go on
// with the same question for CONTINUE_RUBY rubies (or a watched rewarded video), or give up. Its
// buttons: "yesButton" (pay), "closeButton" (give up); it closes through these only.
#include "engine/event.h"
#include "ui/dialog.h"

namespace quiz {

class RewardedVideoButton;

class ContinueDialog : public Dialog {
  public:
    static constexpr int CONTINUE_RUBY = 2;

    engine::Text* messText = nullptr;
    engine::Text* messText2 = nullptr;
    // Optional: what a continue costs and the rubies the player has.
    engine::Text* rubyText = nullptr;
    bool timeUp = false;
    bool showEndGame = false;
    // Optional: the video that pays for the continue.
    RewardedVideoButton* videoButton = nullptr;

    void Start() override;
    void Show() override;
    void OnCloseComplete() override;
    void OnYesClick();
    // A rewarded video watched to its end: the continue is free.
    void OnEarnedReward();
    void OnCloseClick();
    void OnReportClick();

  private:
    engine::Connection videoEarned_;
};

}  // namespace quiz
