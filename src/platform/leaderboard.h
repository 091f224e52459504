#pragma once
// The platform's leaderboard service: sign in, report a score to a board, show the boards. Each call
// reports its outcome through `done` (possibly later, on the main thread); nothing waits for it.
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

class Leaderboard {
  public:
    virtual ~Leaderboard() = default;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view boardId,
                             std::function<void(bool success)> done) = 0;
    virtual void ShowLeaderboard() = 0;
};

// The installed service, or none (every report then fails).
Leaderboard* Leaderboards();

}  // namespace platform
