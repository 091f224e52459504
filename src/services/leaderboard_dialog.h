#pragma once
// The three boards with the player's best on each and the day it was reached: "boardRichest",
// "boardExperts", "boardWinners", each with "score" and "date".
#include <array>

#include "engine/node.h"
#include "engine/widgets.h"
#include "ui/dialog.h"

namespace quiz {

class LeaderboardDialog : public Dialog {
  public:
    std::array<engine::Text*, 3> scores{};
    std::array<engine::Text*, 3> dates{};
    void Start() override;
    void Show() override;
};

// The dialog under `parent` (the home screen's dialogs), hidden.
LeaderboardDialog& BuildLeaderboardDialog(engine::Node& parent);
// Opens it, as the board screen of the platform would be.
void ShowLeaderboardDialog();

}  // namespace quiz
