#pragma once
// The platform's leaderboard service: sign in, report a score to a board, show the boards. Each call
// reports its outcome through `done` (possibly later, on the main thread); nothing waits for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Leaderboard {
  public:
    virtual ~Leaderboard() = default;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view boardId,
                             std::function<void(bool success)> done) = 0;
    virtual void ShowLeaderboard() = 0;

    // The best score reported to a board and when (UTC, ISO 8601); none for a service that keeps no
    // boards of its own, or a board nothing was reported to.
    struct Best {
        std::int64_t score = 0;
        std::string at;
    };
    virtual std::optional<Best> BestScore(std::string_view /*boardId*/) { return std::nullopt; }
};

// The installed service, or none (every report then fails).
Leaderboard* Leaderboards();

}  // namespace platform
