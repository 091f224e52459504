/*
 * Turns a dialog kind into its name by using the enum value as a table index, so the table must
 * keep the order of DialogType.
 */
#include "ui/dialog_type.h"

#include <array>

namespace quiz {

std::string_view DialogTypeName(DialogType type) {
    static constexpr std::array<std::string_view, kDialogTypeCount> names = {
        "RateGame",       "Pause",     "Shop",      "AskAudience",  "EndGame",
        "SelectLanguage", "LeaveGame", "Bet",       "Continue",     "Claim",
        "SelectVoice",    "Settings",  "Expert",    "ExpertDetail", "ChooseExpert",
        "ExpertAnswer",   "Report",    "Statistic", "Leaderboard"};
    auto index = static_cast<int>(type);
    // An integer cast to the enum can lie outside the table: -1 and 19 both give "Dialog".
    if (index < 0 || index >= kDialogTypeCount) return "Dialog";
    return names[static_cast<std::size_t>(index)];
}

}  // namespace quiz
