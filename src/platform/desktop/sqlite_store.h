#pragma once
// The platform store in one SQLite file of the profile, readable by any SQLite client:
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL)
// The journal is a write-ahead log and every change is its own transaction (BEGIN IMMEDIATE), so a write
// survives the process being killed as soon as the call returns, and a read-modify-write inside Transact
// cannot interleave with another copy of the game on the file. Save checkpoints the log with a sync,
// which also survives a power cut.
//
// The store never holds up a frame for long: a lock held elsewhere is waited for a few milliseconds only.
// A change the file cannot take now (locked, full disk, read-only) waits in memory in order, reads see
// it, and it is retried with a growing pause (on the device clock, which headless runs move with game
// time); a change that waits is re-run against the stored values when it is finally written, so counters
// still add up. Health says what the player must be told. Closing, what still waits is written: a lock
// held elsewhere is waited out however long it takes; only a disk that refuses the write loses it.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::desktop {

class SqliteStore final : public Store {
  public:
    // Opens or creates the file (and its folder). Only a file that SQLite says is not a database, or
    // that fails its integrity check, is moved aside as "<file>.broken-<UTC time>" (with its -wal and
    // -shm) for a fresh one; any other failure leaves every file as it is, logs why, and the store is
    // Unavailable: this run's values live in memory only, which Health says.
    explicit SqliteStore(std::filesystem::path file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(std::string_view key, int fallback) override;
    float GetFloat(std::string_view key, float fallback) override;
    std::string GetString(std::string_view key, std::string_view fallback) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;
    void Transact(std::function<void()>&& change) override;
    StoreHealth Health() override;
    void Poll() override;
    // "<file>.<tag>-<UTC time>", a database of its own that any SQLite client opens.
    std::string KeepCopy(std::string_view tag) override;

    const std::filesystem::path& file() const { return file_; }
    // False when the file could not be opened and the values live in memory only.
    bool persistent() const { return db_ != nullptr; }

  private:
    // A stored value; monostate is a row whose value does not fit its type (it exists, reads as absent).
    using Value = std::variant<std::monostate, int, float, std::string>;
    using Entry = std::optional<Value>;  // nullopt: no such key
    enum class Mode { Outside, InDatabase, Local };
    enum Statement {
        kSelect,
        kUpsert,
        kDelete,
        kDeleteAll,
        kSelectAll,
        kBegin,
        kCommit,
        kRollback,
        kStatementCount
    };
    struct OpenResult {
        enum Kind { Ok, NotADatabase, Failed } kind = Ok;
        std::string reason;
    };

    OpenResult Open();
    OpenResult Failure(int rc, const std::string& what);
    bool PrepareAll();
    void Close();
    bool MoveAside();
    void LoadAll();
    void Reconnect();

    Entry Read(std::string_view key);
    void Write(std::string_view key, Entry value);
    void Clear();
    Entry Fresh(std::string_view key);
    Entry Known(std::string_view key) const;
    Entry ReadDatabase(std::string_view key, int& rc);
    int WriteDatabase(std::string_view key, const Entry& value);
    int Run(Statement which);

    void Apply(std::function<void()> change, std::optional<std::string> plainKey);
    bool Commit(std::span<std::function<void()>> changes);
    void RunLocally(std::function<void()>& change);
    void Flush();
    void TransactionFailed(int rc);
    void Failed(int rc, std::string reason);
    void Recovered();
    void Announce();
    static double Now();
    bool Due() const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[kStatementCount] = {};
    Mode mode_ = Mode::Outside;

    // The stored values as last seen: what reads fall back to when the file cannot be read.
    std::map<std::string, Value, std::less<>> known_;
    // Changes waiting for the disk, in order, and what they make of the values meanwhile (nullopt:
    // deleted; localCleared_: everything deleted before those).
    std::vector<std::function<void()>> pending_;
    // The key of each waiting change that is a plain write or delete of one key; none for the others.
    std::vector<std::optional<std::string>> pendingKeys_;
    std::map<std::string, Entry, std::less<>> local_;
    bool localCleared_ = false;

    // The transaction under way: its first failure, and what it wrote (no key: everything deleted).
    int txError_ = 0;
    std::string txReason_;
    std::vector<std::pair<std::optional<std::string>, Entry>> txWrites_;
    bool saveRequested_ = false;

    // Why the profile could not be opened; empty when it was.
    std::string openProblem_;
    std::string notice_;
    // The failure under way: its code and words, since when, whether the player was told, next retry.
    int lastError_ = 0;
    std::string reason_;
    std::optional<double> failingSince_;
    bool announced_ = false;
    double backoff_ = 0;
    double writeRetryAt_ = 0;
    double readRetryAt_ = 0;
    bool readFailing_ = false;
};

}  // namespace platform::desktop
