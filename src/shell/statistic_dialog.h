#pragma once
// The player's lifetime record, from the home screen's statistics button: games played and won, questions
// seen and answered right, coins won, the two rates and the average question reached, each rate with its
// bar. It keeps nothing: every opening reads the counters again.
#include "engine/node.h"
#include "engine/widgets.h"
#include "ui/dialog.h"

namespace quiz {

class StatisticDialog : public Dialog {
  public:
    // Found by node name in the dialog when not set.
    engine::Text* numGamesTxt = nullptr;
    engine::Text* numWinTxt = nullptr;
    engine::Text* numQuestTxt = nullptr;
    engine::Text* numCorrectQuesTxt = nullptr;
    engine::Text* moneyTxt = nullptr;
    engine::Text* winRateTxt = nullptr;
    engine::Text* correctRateTxt = nullptr;
    engine::Text* reachedQuestTxt = nullptr;
    engine::Image* winrateProgress = nullptr;
    engine::Image* correctProgress = nullptr;
    engine::Image* reachedQuestProgress = nullptr;

    void Start() override;
    // Fills every figure from the counters, after the base.
    void Show() override;
    void OnCloseClick();

  private:
    void FindWidgets();
};

// The dialog in the house look under `parent` (the home screen's dialog layer).
StatisticDialog& BuildStatisticDialog(engine::Node& parent);

}  // namespace quiz
