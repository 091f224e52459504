/*
 * Translates board names into the service's ids and posts scores, leaving the outcome to Completed
 * to log.
 */
#include "records/leaderboard_controller.h"

#include <cctype>

#include "platform/leaderboard.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace quiz {
namespace {
void Completed(bool success, std::int64_t score) {
    if (success) {
        platform::LogInfo("Reported score successfully");
    } else {
        platform::LogInfo("Failed to report score");
    }
    platform::LogInfo("New Score:" + std::to_string(score));
}
}  // namespace

std::string LeaderboardController::BoardId(std::string_view board) {
    std::string env = "QUIZLADDER_LEADERBOARD_";
    // The part after the first underscore, so "top_richest" ends in RICHEST; without an underscore
    // npos + 1 wraps to 0 and the whole name is used.
    for (char c : board.substr(board.find('_') + 1))
        env.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return platform::Setting("leaderboard." + std::string(board), env.c_str(), board);
}

void LeaderboardController::ReportScore(std::int64_t score, std::string_view board) {
    platform::Leaderboard* service = platform::Leaderboards();
    if (service == nullptr) return Completed(false, score);
    // The callback copies the score, so it stays valid even when called after this function has
    // returned.
    service->ReportScore(score, BoardId(board), [score](bool success) { Completed(success, score); });
}

void LeaderboardController::ShowLeaderboard() {
    if (platform::Leaderboard* service = platform::Leaderboards()) service->ShowLeaderboard();
}

}  // namespace quiz
