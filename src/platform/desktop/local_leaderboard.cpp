/*
 * Keeps scores as rows in an SQLite table and answers the best one per board. Signing in,
 * reporting and asking for a best score all start with Open(), which connects on first use and
 * from then on returns at once. Callbacks run before the method that took them returns.
 */
#include "platform/desktop/local_leaderboard.h"

#include <sqlite3.h>

#include <string>

#include "platform/clock.h"
#include "platform/log.h"

namespace platform::desktop {
namespace {
// One prepared statement, finalised on every path.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves s null, so callers test it before binding; finalising null does
    // nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};
}  // namespace

LocalLeaderboard::LocalLeaderboard(std::filesystem::path file) : file_(std::move(file)) {}

LocalLeaderboard::~LocalLeaderboard() {
    // Statements are locals of the methods and are finalised by now; sqlite3_close refuses a
    // connection that still has some.
    if (db_ != nullptr) sqlite3_close(db_);
}

// Three states: db_ set means ready, failed_ means given up for the life of this object, and
// neither means the next call tries to open.
bool LocalLeaderboard::Open() {
    if (db_ != nullptr) return true;
    if (failed_) return false;
    const char* schema =
        "CREATE TABLE IF NOT EXISTS leaderboard(board TEXT NOT NULL, score INTEGER NOT NULL, at TEXT NOT "
        "NULL);"
        "CREATE INDEX IF NOT EXISTS leaderboard_board ON leaderboard(board, score);";
    // The profile's store syncs the log when it saves; a score need not sync it again under the lock
    // that another copy of the game is waiting for.
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        // A statement that meets a lock waits up to two seconds before it reports busy, and the
        // caller waits with it.
        sqlite3_busy_timeout(db_, 2000);
        // This setting belongs to the connection, not to the file, so it is made at each open.
        rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // A lock held by another copy of the game passes: the next score tries again. Anything else is said
    // once, and every report then fails.
    bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    LogError("leaderboard: cannot use " + file_.string() + ": " +
             (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory") + (busy ? "; tried again later" : ""));
    // A failed open can still leave a handle, which has to be closed. The message above is read
    // first because it belongs to that handle.
    sqlite3_close(db_);
    db_ = nullptr;
    // Extended codes carry the primary code in their low byte: SQLITE_BUSY_RECOVERY is 261, and
    // 261 & 0xff is 5, SQLITE_BUSY, so it counts as passing.
    failed_ = !busy;
    return false;
}

void LocalLeaderboard::Authenticate(std::function<void(bool success)> done) {
    bool ok = Open();
    if (done) done(ok);
}

void LocalLeaderboard::ReportScore(std::int64_t score, std::string_view boardId,
                                   std::function<void(bool success)> done) {
    bool ok = false;
    if (Open()) {
        Statement insert(db_, "INSERT INTO leaderboard(board, score, at) VALUES(?, ?, ?)");
        std::string at = DeviceUtcText();
        // The chain stops at the first step that fails, so the row is stored only when everything
        // is bound. The text lengths are in bytes, and boardId needs no ending NUL.
        ok = insert.s != nullptr &&
             sqlite3_bind_text(insert.s, 1, boardId.data(), static_cast<int>(boardId.size()),
                               SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_bind_int64(insert.s, 2, score) == SQLITE_OK &&
             sqlite3_bind_text(insert.s, 3, at.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(insert.s) == SQLITE_DONE;
        if (!ok) LogError(std::string("leaderboard: a score was not stored: ") + sqlite3_errmsg(db_));
    }
    if (done) done(ok);
}

void LocalLeaderboard::ShowLeaderboard() {
    if (onShow) onShow();
}

std::optional<Leaderboard::Best> LocalLeaderboard::BestScore(std::string_view boardId) {
    if (!Open()) return std::nullopt;
    Statement best(db_,
                   "SELECT score, at FROM leaderboard WHERE board = ? ORDER BY score DESC, at ASC LIMIT 1");
    // A board without scores and a failed query both give nullopt, with no log line from here. Of
    // two rows with score 500, the one with the smaller time text wins.
    if (best.s == nullptr ||
        sqlite3_bind_text(best.s, 1, boardId.data(), static_cast<int>(boardId.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK ||
        sqlite3_step(best.s) != SQLITE_ROW)
        return std::nullopt;
    Best b;
    b.score = sqlite3_column_int64(best.s, 0);
    if (auto* at = sqlite3_column_text(best.s, 1)) b.at = reinterpret_cast<const char*>(at);
    return b;
}

}  // namespace platform::desktop
