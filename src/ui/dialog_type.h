#pragma once
// The kinds of dialog and the ways of showing one over another. The values are stored in screen data.
#include <string_view>

namespace quiz {

enum class DialogType {
    RateGame = 0,
    Pause = 1,
    Shop = 2,
    AskAudience = 3,
    EndGame = 4,
    SelectLanguage = 5,
    LeaveGame = 6,
    Bet = 7,
    Continue = 8,
    Claim = 9,
    SelectVoice = 10,
    Settings = 11,
    Expert = 12,
    ExpertDetail = 13,
    ChooseExpert = 14,
    ExpertAnswer = 15,
    Report = 16,
    Statistic = 17,
    // The local boards (the desktop's stand-in for the platform's board screen).
    Leaderboard = 18,
};
inline constexpr int kDialogTypeCount = 19;

enum class DialogShow {
    // Shown only when no dialog is open.
    DONT_SHOW_IF_OTHERS_SHOWING = 0,
    // Every open dialog closes; the new one is the only one.
    REPLACE_CURRENT = 1,
    // The current dialog hides while the new one is open and comes back when it closes.
    STACK = 2,
    // The controller's own step back to the dialog below.
    SHOW_PREVIOUS = 3,
    // Opens on top; the current dialog stays visible underneath.
    OVER_CURRENT = 4,
};

// The kind's name, which is also the name of the dialog's node ("Continue", "EndGame").
std::string_view DialogTypeName(DialogType type);

}  // namespace quiz
