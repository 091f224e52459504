#pragma once
// The home screen's layout: background, level badge, the two balances, the title, Play and Review, and
// the row of dialog buttons; a layer for the screen's dialogs and the toast panel on top. Buttons are
// named after the controller operation they call ("playButton" → OnPlayClick, "showSettingsButton" →
// ShowSettings). Pieces that belong to other parts of the game (the balance displays, the stake dialog)
// are added by the caller to the nodes returned here.
#include "engine/node.h"
#include "shell/home_controller.h"

namespace quiz {

struct HomeScreen {
    engine::Node& screen;
    HomeController& controller;
    // Texts that show the coin and the ruby balance.
    engine::Node& coinBalanceText;
    engine::Node& rubyBalanceText;
    // Where the screen's dialogs go: above the screen, below the toast.
    engine::Node& dialogs;
};

HomeScreen BuildHomeScreen(engine::Node& root);

}  // namespace quiz
