#pragma once
// The three boards kept in the profile database: every score reported goes into the table
// leaderboard(board, score, at) as history; a board's best is its highest score, the earliest time it was
// reached. Showing the boards is the game's own screen, opened through `onShow`.
#include <filesystem>
#include <functional>

#include "platform/leaderboard.h"

struct sqlite3;

namespace platform::desktop {

class LocalLeaderboard final : public Leaderboard {
  public:
    explicit LocalLeaderboard(std::filesystem::path file);
    ~LocalLeaderboard() override;
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    void Authenticate(std::function<void(bool success)> done) override;
    void ReportScore(std::int64_t score, std::string_view boardId,
                     std::function<void(bool success)> done) override;
    void ShowLeaderboard() override;
    std::optional<Best> BestScore(std::string_view boardId) override;

    std::function<void()> onShow;

  private:
    // Opens the file and makes the table on first use; false when it cannot be used.
    bool Open();
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool failed_ = false;
};

}  // namespace platform::desktop
