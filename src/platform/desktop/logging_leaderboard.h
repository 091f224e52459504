#pragma once
#include "platform/leaderboard.h"

namespace platform::desktop {

// Stands in for the boards until the local boards exist. Nothing keeps a score yet, so it says so:
// signing in fails and every report fails (the game logs "Failed to report score"), instead of
// claiming success for a service that is not there.
class LoggingLeaderboard final : public Leaderboard {
  public:
    void Authenticate(std::function<void(bool success)> done) override;
    void ReportScore(std::int64_t score, std::string_view boardId,
                     std::function<void(bool success)> done) override;
    void ShowLeaderboard() override;
};

}  // namespace platform::desktop
