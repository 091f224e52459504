// The boards in the profile database: history kept, the best per board, odd ids stored as data.
#include "platform/desktop/local_leaderboard.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/clock.h"
#include "platform/registry.h"
#include "support/profile_harness.h"

namespace {

using platform::desktop::LocalLeaderboard;

// Runs the leaderboard on a SQLite file in a temporary directory, with a clock moved by hand and a
// log that keeps its errors. The tests report scores through Report and read them back with
// BestScore, through a second LocalLeaderboard or with plain SQL. The members are built before the
// constructor body runs, so clock and log exist when they are installed, although they are
// declared below it.
class LocalLeaderboardTest : public ::testing::Test {
  protected:
    LocalLeaderboardTest() {
        platform::ResetServices();
        platform::Services().clock = clock;
        platform::Services().log = log;
    }
    ~LocalLeaderboardTest() override { platform::ResetServices(); }
    // Turns the callback into a return value. The callback writes to a local by reference, so this
    // relies on it running before ReportScore returns; if it does not run, the result is false.
    bool Report(LocalLeaderboard& boards, std::int64_t score, std::string_view board) {
        bool result = false;
        boards.ReportScore(score, board, [&](bool ok) { result = ok; });
        return result;
    }
    support::TempDir dir;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(1.8e9, 0);
    std::shared_ptr<support::CapturedLog> log = std::make_shared<support::CapturedLog>();
};

TEST_F(LocalLeaderboardTest, KeepsEveryScoreAndGivesTheBestWithTheTimeItWasFirstReached) {
    LocalLeaderboard boards(dir.path() / "prefs.sqlite3");
    EXPECT_FALSE(boards.BestScore("top_richest"));
    ASSERT_TRUE(Report(boards, 500, "top_richest"));
    clock->Advance(86400);
    ASSERT_TRUE(Report(boards, 9000000000, "top_richest"));  // wider than 32 bits
    clock->Advance(86400);
    ASSERT_TRUE(Report(boards, 9000000000, "top_richest"));
    ASSERT_TRUE(Report(boards, 30, "top_richest"));
    // The quotes and the semicolon would break a statement that had the id pasted into its text;
    // the row count below includes this score as well.
    ASSERT_TRUE(Report(boards, 3, "it's \"odd\"; DROP TABLE leaderboard"));

    auto best = boards.BestScore("top_richest");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 9000000000);
    // 1.8e9 is 2027-01-15 08:00 UTC and the first 9000000000 came one day later. The equal score
    // of the day after must not move the time.
    EXPECT_EQ(best->at, "2027-01-16T08:00:00Z");
    EXPECT_EQ(boards.BestScore("it's \"odd\"; DROP TABLE leaderboard")->score, 3);
    EXPECT_FALSE(boards.BestScore("top_experts"));

    // A later run reads the same file.
    LocalLeaderboard again(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(again.BestScore("top_richest")->score, 9000000000);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM leaderboard", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // Five rows: 500, 9000000000 twice, 30, and the 3 on the odd board. A lower or repeated score
    // is added, not merged.
    EXPECT_EQ(sqlite3_column_int(count, 0), 5);
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(count);
    sqlite3_close(db);
}

TEST_F(LocalLeaderboardTest, AFileThatIsNoDatabaseFailsEveryReportAndSaysSoOnce) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // boards open the file.
    std::ofstream(dir.path() / "prefs.sqlite3") << "not a database, just text that is long enough to read";
    LocalLeaderboard boards(dir.path() / "prefs.sqlite3");
    EXPECT_FALSE(Report(boards, 1, "top_richest"));
    EXPECT_FALSE(Report(boards, 2, "top_richest"));
    EXPECT_FALSE(boards.BestScore("top_richest"));
    // Two reports and one query failed, yet one error is logged.
    EXPECT_EQ(log->Errors().size(), 1u);
}

// Another copy of the game holding the lock when the boards are first used costs that score only.
TEST_F(LocalLeaderboardTest, ALockHeldAtTheFirstReportFailsThatReportOnly) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // The journal mode is set before BEGIN because SQLite cannot switch to WAL inside a
    // transaction. BEGIN IMMEDIATE takes the write lock at once, without waiting for a first
    // write, and holds it until COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    LocalLeaderboard boards(dir.path() / "prefs.sqlite3");
    EXPECT_FALSE(Report(boards, 1, "top_richest"));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The same object must recover: a first use that failed on the lock may not mark the boards as
    // broken for good.
    EXPECT_TRUE(Report(boards, 2, "top_richest"));
    auto best = boards.BestScore("top_richest");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->score, 2);
}

}  // namespace
