/*
 * Answers leaderboard calls without keeping anything: sign-in and reports get false through their
 * callback before the call returns, and scores and requests to show the boards leave only a log
 * line.
 */
#include "platform/desktop/logging_leaderboard.h"

#include <string>

#include "platform/log.h"

namespace platform::desktop {

void LoggingLeaderboard::Authenticate(std::function<void(bool success)> done) {
    if (done) done(false);
}

void LoggingLeaderboard::ReportScore(std::int64_t score, std::string_view boardId,
                                     std::function<void(bool success)> done) {
    LogInfo("leaderboard " + std::string(boardId) + ": score " + std::to_string(score) +
            " not kept (no boards on this desktop yet)");
    if (done) done(false);
}

void LoggingLeaderboard::ShowLeaderboard() {
    LogInfo("leaderboard: the boards are not available on this desktop yet");
}

}  // namespace platform::desktop
