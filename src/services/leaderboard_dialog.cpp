/*
 * Builds one row per board and fills the rows again from the platform's leaderboard service
 * whenever the dialog is shown. The builder creates the text nodes and hands their pointers to the
 * dialog, and Show writes to them by board index.
 */
#include "services/leaderboard_dialog.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/leaderboard.h"
#include "questions/utils.h"
#include "records/leaderboard_controller.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
// This list and the two below are parallel, and so are the dialog's scores and dates: index i
// means the same board in all of them, so a reordering must be made in all three lists.
constexpr std::array<std::string_view, 3> kBoards = {LeaderboardController::TOP_RICHEST,
                                                     LeaderboardController::TOP_EXPERTS,
                                                     LeaderboardController::TOP_WINNERS};
constexpr std::array<const char*, 3> kNodes = {"boardRichest", "boardExperts", "boardWinners"};
constexpr std::array<const char*, 3> kPhrases = {"BoardRichest", "BoardExperts", "BoardWinners"};
}  // namespace

void LeaderboardDialog::Start() {
    Dialog::Start();
    BindButton("closeButton", [this] {
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
}

// Without a service, or without a result on a board, the row shows "-" and an empty date, which
// also clears what an earlier opening left there. Scores are limited to the int range before
// formatting: 3000000000 becomes 2147483647, and a negative score becomes 0.
void LeaderboardDialog::Show() {
    Dialog::Show();
    platform::Leaderboard* service = platform::Leaderboards();
    for (std::size_t i = 0; i < kBoards.size(); ++i) {
        std::optional<platform::Leaderboard::Best> best;
        if (service != nullptr) best = service->BestScore(LeaderboardController::BoardId(kBoards[i]));
        if (scores[i] != nullptr)
            scores[i]->SetText(best ? Utils::NumToString(static_cast<int>(
                                          std::clamp<std::int64_t>(best->score, 0, INT32_MAX)))
                                    : "-");
        // The day only: the time is in UTC and says little to a player.
        if (dates[i] != nullptr) dates[i]->SetText(best ? best->at.substr(0, 10) : "");
    }
}

LeaderboardDialog& BuildLeaderboardDialog(engine::Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Leaderboard, {900, 980});
    b.Title("Leaderboard");
    b.CloseButton();
    std::array<engine::Text*, 3> scores{};
    std::array<engine::Text*, 3> dates{};
    for (std::size_t i = 0; i < kBoards.size(); ++i) {
        engine::Node& row = b.panel().AddChild(kNodes[i]);
        // The anchors are 0.3, 0.52 and 0.74. On a panel 980 high a step is about 216 units, which
        // leaves some 26 between rows of 190.
        row.SetAnchor({0.5f, 0.3f + 0.22f * static_cast<float>(i)});
        row.SetSize({800, 190});
        ui::AddPicture(row, "home_pill");
        ui::AddText(row, "name", kPhrases[i], {0.5f, 0.2f}, {740, 72}, 40, ui::kSilverBlue);
        scores[i] = &ui::AddText(row, "score", "", {0.5f, 0.55f}, {740, 80}, 62, ui::kGold);
        dates[i] = &ui::AddText(row, "date", "", {0.5f, 0.85f}, {740, 50}, 30, ui::kLightText);
    }
    auto& dialog = b.Finish<LeaderboardDialog>();
    // The pointers can be handed over only now, as the dialog object comes from Finish.
    dialog.scores = scores;
    dialog.dates = dates;
    dialog.enableAd = false;
    return dialog;
}

// Does nothing while there is no dialog controller.
void ShowLeaderboardDialog() {
    if (DialogController* dialogs = DialogController::instance)
        dialogs->ShowDialog(DialogType::Leaderboard, DialogShow::REPLACE_CURRENT);
}

}  // namespace quiz
