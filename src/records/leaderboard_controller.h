#pragma once
// The game's side of the leaderboard service: the three boards and the score report. A report is fire
// and forget; its outcome is only logged.
#include <cstdint>
#include <string>
#include <string_view>

namespace quiz {

class LeaderboardController {
  public:
    // Board names; the service's id of each is the setting "leaderboard.<name>" (environment
    // QUIZLADDER_LEADERBOARD_RICHEST, _EXPERTS, _WINNERS), the name itself by default.
    static constexpr std::string_view TOP_RICHEST = "top_richest";  // the coin balance
    static constexpr std::string_view TOP_EXPERTS = "top_experts";  // right answers ever
    static constexpr std::string_view TOP_WINNERS = "top_winners";  // games won on the last rung

    static std::string BoardId(std::string_view board);
    // Posts `score` to `board`; logs "Reported score successfully" or "Failed to report score", then
    // "New Score:" and the score. With no service installed the report fails.
    static void ReportScore(std::int64_t score, std::string_view board);
    static void ShowLeaderboard();
};

}  // namespace quiz
