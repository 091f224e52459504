#pragma once
#include "platform/leaderboard.h"

namespace platform::desktop {

// Stands in for the boards until the local boards exist: signs in at once and logs each report as an
// info line, which then succeeds.
class LoggingLeaderboard final : public Leaderboard {
  public:
    void Authenticate(std::function<void(bool success)> done) override;
    void ReportScore(std::int64_t score, std::string_view boardId,
                     std::function<void(bool success)> done) override;
    void ShowLeaderboard() override;
};

}  // namespace platform::desktop
