#pragma once
// The rating prompt: a star panel ("rate1"), a panel that sends a delighted player to the store page
// ("rate2") and one that invites an unhappy player to write instead ("rate3"). A player who rated, or who
// went to the store, is never asked again.
#include "engine/behaviour.h"
#include "engine/node.h"
#include "ui/dialog.h"
#include "ui/my_button.h"

namespace quiz {

// Five stars, the children of its node in order; the first child of each is its lit picture.
class StarGroup : public engine::Behaviour {
  public:
    // 0 until a star is chosen, then 1 to 5.
    int currentRate = 0;
    void Start() override;
    // Lights the stars up to `index` (0 to 4) and darkens the rest.
    void OnClick(int index);
};

class RateDialog : public Dialog {
  public:
    engine::Node* rate1 = nullptr;
    engine::Node* rate2 = nullptr;
    engine::Node* rate3 = nullptr;
    StarGroup* starGroup = nullptr;
    // Five stars go straight to the store, and showing leaves the panels as they are.
    bool ignoreAskingRateOnStore = false;

    static constexpr float kSlide = 900;
    static constexpr double kSlideSeconds = 0.3;

    void Start() override;
    void Show() override;
    void OnRateClick();
    void OnGotoStore();
    void OnGiveFeedback();
    void EnableRate2();
    void EnableRate3();

  private:
    void SlideTo(engine::Node& panel);
};

// Offers the prompt 0.3 s after Show, unless the player has rated, and never over another dialog. With
// `showAfterGames` set (screen data), its screen offers it as it starts once the player has played that
// many games, at most once a day.
class ShowRateDialog : public engine::Behaviour {
  public:
    static constexpr double kDelay = 0.3;
    static constexpr const char* kAskAction = "ask_rate";
    static constexpr int kAskPeriodSeconds = 24 * 3600;
    int showAfterGames = 0;
    void Start() override;
    void Show();
    void DoShow();
};

// Sends the player to the store page, whether or not they rated before.
class ButtonRate : public MyButton {
  public:
    void OnButtonClick() override;
};

// The dialog under `parent` (a screen's dialogs), hidden; the store and feedback buttons only where their
// addresses are set.
RateDialog& BuildRateDialog(engine::Node& parent);

}  // namespace quiz
