#include "platform/desktop/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/clock.h"
#include "platform/log.h"

namespace platform::desktop {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), "
    "value NOT NULL)";

constexpr const char* kSql[] = {
    "SELECT type, value FROM prefs WHERE key = ?1",
    ("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, type, value FROM prefs",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// Another copy of the game holds the write lock for a millisecond or two; anything longer is another
// program, and the frame does not wait for it: the change waits in memory instead.
constexpr int kBusyTimeoutMs = 20;
// Opening may meet another copy recovering the log; nothing is on screen yet.
constexpr int kOpenBusyTimeoutMs = 2000;
// Going away, what still waits is worth a long wait: each try waits this long for the lock, and a lock
// still held after that many tries is held by something that will not let go (then quitting says what
// it could not save rather than never ending).
constexpr int kCloseBusyTimeoutMs = 1000;
constexpr int kCloseTries = 30;
// Pauses in seconds of the device clock, which headless runs move with game time.
constexpr double kFirstRetry = 0.1;
constexpr double kLongestRetry = 2;
constexpr double kReadRetry = 0.5;
// A lock held this long is no longer another copy's passing write: the player is told.
constexpr double kTellAfter = 1;

std::string UtcStamp() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

bool Busy(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// The failure in plain words, with SQLite's and the system's own. Short enough for a strip on screen;
// the folder is named only where the player has to go and look.
std::string Describe(sqlite3* db, int rc, const std::filesystem::path& file) {
    std::string detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (int system = db != nullptr ? sqlite3_system_errno(db) : 0; system != 0)
        detail += ": " + std::string(std::strerror(system));
    std::string name = file.filename().string();
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program holds the lock of " + name + " (" + detail + ")";
        case SQLITE_FULL:
            return "the disk is full (" + detail + ")";
        case SQLITE_READONLY:
            if (rc == SQLITE_READONLY_DIRECTORY)
                return "the profile folder " + file.parent_path().string() + " is read-only";
            return name + " is read-only (" + detail + ")";
        case SQLITE_CANTOPEN:
            return "a file of the profile in " + file.parent_path().string() + " cannot be opened (" +
                   detail + ")";
        default:
            return name + ": " + detail;
    }
}

}  // namespace

double SqliteStore::Now() {
    return DeviceClock().NowUnixSeconds();
}

// A retry further away than the longest pause means the clock was set back: it is due.
bool SqliteStore::Due() const {
    double now = Now();
    return now >= writeRetryAt_ || writeRetryAt_ - now > kLongestRetry;
}

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code error;
    std::filesystem::path folder = file_.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    OpenResult result;
    if (error) {
        result = {OpenResult::Failed,
                  "the profile folder " + folder.string() + " cannot be made (" + error.message() + ")"};
    } else if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        result = {OpenResult::Failed, "the profile folder " + folder.string() + " is not a folder"};
    } else {
        result = Open();
        if (result.kind == OpenResult::NotADatabase) {
            result = MoveAside() ? Open()
                                 : OpenResult{OpenResult::Failed, file_.string() + " " + result.reason +
                                                                      " and cannot be moved aside"};
        }
    }
    if (result.kind != OpenResult::Ok) {
        Close();
        openProblem_ = result.reason;
        LogError("profile store: the profile cannot be opened: " + openProblem_ +
                 "; nothing in it was changed, and this run's progress is not saved");
        return;
    }
    LoadAll();
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // Reads work; every change waits until the file can be written again.
        lastError_ = SQLITE_READONLY;
        reason_ = file_.filename().string() + " is read-only";
        failingSince_ = Now();
        Announce();
    }
}

SqliteStore::~SqliteStore() {
    if (!pending_.empty() && db_ != nullptr) {
        // A lock is only ever held for a while (another copy of the game writing, or syncing under a
        // loaded disk), and SQLite's busy wait lets a busy writer take it again and again: giving up
        // after one wait would drop changes the game was told were made. A failure that waiting cannot
        // mend (full disk, read-only file) ends the tries, and so does a lock held for half a minute.
        sqlite3_busy_timeout(db_, kCloseBusyTimeoutMs);
        bool told = false;
        for (int tries = 0; tries < kCloseTries; ++tries) {
            writeRetryAt_ = 0;
            Flush();
            if (pending_.empty() || !Busy(lastError_)) break;
            if (!told) {
                told = true;
                LogInfo("profile store: quitting waits to save " + std::to_string(pending_.size()) +
                        " changes: " + reason_);
            }
        }
        if (!pending_.empty()) {
            LogError("profile store: " + std::to_string(pending_.size()) +
                     " changes could not be saved before quitting: " + reason_);
        }
    }
    Close();
}

// --- opening ---

SqliteStore::OpenResult SqliteStore::Failure(int rc, const std::string& what) {
    int primary = rc & 0xff;
    // Only SQLite's own verdict on the content lets a file go aside; a busy, locked, unreadable or
    // missing file is left where it is, however it fails.
    bool verdict = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    std::error_code ignored;
    OpenResult result{verdict && std::filesystem::is_regular_file(file_, ignored) ? OpenResult::NotADatabase
                                                                                  : OpenResult::Failed,
                      what.empty() ? Describe(db_, rc, file_) : what};
    Close();
    return result;
}

SqliteStore::OpenResult SqliteStore::Open() {
    Close();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // Look before changing anything, so a file that is not ours is moved aside exactly as it was found.
    // A damaged file can carry a sound header; the check reads every page once (the profile is small).
    bool sound = false;
    rc = sqlite3_exec(
        db_, "PRAGMA quick_check",
        [](void* ok, int, char** values, char**) {
            *static_cast<bool*>(ok) = values[0] != nullptr && std::string_view(values[0]) == "ok";
            return 0;
        },
        &sound, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "");
    if (!sound) return Failure(SQLITE_CORRUPT, "fails its integrity check");
    bool hasTable = false;
    rc = sqlite3_exec(
        db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
        [](void* found, int, char**, char**) {
            *static_cast<bool*>(found) = true;
            return 0;
        },
        &hasTable, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "");
    // A sound database with a prefs table of another shape is someone's file: it stays untouched.
    if (hasTable && !PrepareAll())
        return Failure(SQLITE_ERROR, file_.string() + " holds a table prefs of another form");
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(rc, "");
    }
    if (!hasTable) {
        rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Failure(rc, "");
        if (!PrepareAll()) return Failure(SQLITE_ERROR, "");
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return {};
}

bool SqliteStore::PrepareAll() {
    for (int i = 0; i < kStatementCount; ++i) {
        if (sqlite3_prepare_v3(db_, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) !=
            SQLITE_OK) {
            return false;
        }
    }
    return true;
}

void SqliteStore::Close() {
    for (auto& statement : statements_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::MoveAside() {
    std::string suffix = ".broken-" + UtcStamp();
    std::filesystem::path target = file_.string() + suffix;
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = file_.string() + suffix + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(file_, target, error);
    if (error) {
        LogError("profile store: " + file_.string() +
                 " is not a readable database and could not be moved aside: " + error.message());
        return false;
    }
    // The log and the shared-memory index belong to the old file; a fresh file must not replay them.
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path from = file_.string() + side;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored))
            std::filesystem::rename(from, target.string() + side, ignored);
    }
    notice_ = file_.filename().string() + " was damaged; it is kept as " + target.filename().string() +
              " and a fresh profile begins";
    LogError("profile store: " + file_.string() + " is not a readable database; moved aside to " +
             target.string() + " and starting a fresh profile");
    return true;
}

// Every row, so that reads have something true to fall back on while the file cannot be read.
void SqliteStore::LoadAll() {
    sqlite3_stmt* rows = statements_[kSelectAll];
    known_.clear();
    while (sqlite3_step(rows) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        if (key == nullptr) continue;
        int rc = SQLITE_OK;
        if (Entry value = ReadDatabase(key, rc)) known_.insert_or_assign(key, std::move(*value));
    }
    sqlite3_reset(rows);
}

// A connection opened on a read-only file stays read-only; once the file can be written again, a new
// connection takes over.
void SqliteStore::Reconnect() {
    sqlite3* probe = nullptr;
    bool writable = sqlite3_open_v2(file_.c_str(), &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_db_readonly(probe, "main") == 0;
    sqlite3_close(probe);
    if (!writable) return;
    sqlite3* old = db_;
    sqlite3_stmt* oldStatements[kStatementCount];
    std::copy(std::begin(statements_), std::end(statements_), oldStatements);
    db_ = nullptr;
    std::fill(std::begin(statements_), std::end(statements_), nullptr);
    if (Open().kind == OpenResult::Ok) {
        for (auto* statement : oldStatements) sqlite3_finalize(statement);
        sqlite3_close(old);
        return;
    }
    // Not after all: the old connection goes on reading.
    db_ = old;
    std::copy(std::begin(oldStatements), std::end(oldStatements), statements_);
}

// --- values ---

namespace {

// The value of a row of (type, value) columns at `column`, when it fits the type; monostate otherwise.
std::variant<std::monostate, int, float, std::string> RowValue(sqlite3_stmt* row, int column) {
    auto* type = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    std::string_view kind = type != nullptr ? type : "";
    int storage = sqlite3_column_type(row, column + 1);
    if (kind == "int" && storage == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, column + 1);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    } else if (kind == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        double value = sqlite3_column_double(row, column + 1);
        if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
            return static_cast<float>(value);
    } else if (kind == "string" && storage == SQLITE_TEXT) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column + 1));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column + 1)));
    }
    return std::monostate{};
}

template <class T>
T Typed(const std::optional<std::variant<std::monostate, int, float, std::string>>& entry, T fallback) {
    if (entry) {
        if (auto* value = std::get_if<T>(&*entry)) return *value;
    }
    return fallback;
}

}  // namespace

SqliteStore::Entry SqliteStore::ReadDatabase(std::string_view key, int& rc) {
    sqlite3_stmt* row = statements_[kSelect];
    sqlite3_bind_text(row, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(row);
    Entry result;
    if (rc == SQLITE_ROW) {
        result = RowValue(row, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_reset(row);
    sqlite3_clear_bindings(row);
    return result;
}

int SqliteStore::WriteDatabase(std::string_view key, const Entry& value) {
    sqlite3_stmt* statement = statements_[value ? kUpsert : kDelete];
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        std::visit(
            [statement](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    sqlite3_bind_text(statement, 2, "int", -1, SQLITE_STATIC);
                    sqlite3_bind_int(statement, 3, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    sqlite3_bind_text(statement, 2, "float", -1, SQLITE_STATIC);
                    sqlite3_bind_double(statement, 3, static_cast<double>(v));
                } else if constexpr (std::is_same_v<T, std::string>) {
                    sqlite3_bind_text(statement, 2, "string", -1, SQLITE_STATIC);
                    sqlite3_bind_text(statement, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                }
            },
            *value);
    }
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqliteStore::Run(Statement which) {
    sqlite3_stmt* statement = statements_[which];
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SqliteStore::Entry SqliteStore::Known(std::string_view key) const {
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    return std::nullopt;
}

// The stored value now, or the last one seen while the file cannot be read.
SqliteStore::Entry SqliteStore::Fresh(std::string_view key) {
    if (db_ == nullptr || Now() < readRetryAt_) return Known(key);
    int rc = SQLITE_OK;
    Entry value = ReadDatabase(key, rc);
    if (rc != SQLITE_OK) {
        if (!readFailing_) {
            LogError("profile store: cannot read now: " + Describe(db_, rc, file_) +
                     "; the values last read stand in");
        }
        readFailing_ = true;
        readRetryAt_ = Now() + kReadRetry;
        return Known(key);
    }
    readFailing_ = false;
    if (value) {
        known_.insert_or_assign(std::string(key), *value);
    } else if (auto it = known_.find(key); it != known_.end()) {
        known_.erase(it);
    }
    return value;
}

SqliteStore::Entry SqliteStore::Read(std::string_view key) {
    if (mode_ == Mode::InDatabase) {
        if (txError_ != 0) return Known(key);
        int rc = SQLITE_OK;
        Entry value = ReadDatabase(key, rc);
        if (rc != SQLITE_OK) TransactionFailed(rc);
        return rc == SQLITE_OK ? value : Known(key);
    }
    if (auto it = local_.find(key); it != local_.end()) return it->second;
    if (localCleared_) return std::nullopt;
    return Fresh(key);
}

void SqliteStore::Write(std::string_view key, Entry value) {
    switch (mode_) {
        case Mode::InDatabase:
            if (txError_ != 0) return;
            if (int rc = WriteDatabase(key, value); rc != SQLITE_OK) {
                TransactionFailed(rc);
            } else {
                txWrites_.emplace_back(std::string(key), std::move(value));
            }
            return;
        case Mode::Local:
            local_.insert_or_assign(std::string(key), std::move(value));
            return;
        case Mode::Outside:
            Apply([this, k = std::string(key), v = std::move(value)] { Write(k, v); }, std::string(key));
            return;
    }
}

void SqliteStore::Clear() {
    switch (mode_) {
        case Mode::InDatabase:
            if (txError_ != 0) return;
            if (int rc = Run(kDeleteAll); rc != SQLITE_OK) {
                TransactionFailed(rc);
            } else {
                txWrites_.emplace_back(std::nullopt, std::nullopt);
            }
            return;
        case Mode::Local:
            local_.clear();
            localCleared_ = true;
            return;
        case Mode::Outside:
            Transact([this] { Clear(); });
            return;
    }
}

int SqliteStore::GetInt(std::string_view key, int fallback) {
    return Typed<int>(Read(key), fallback);
}

float SqliteStore::GetFloat(std::string_view key, float fallback) {
    return Typed<float>(Read(key), fallback);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) {
    return Typed<std::string>(Read(key), std::string(fallback));
}

bool SqliteStore::HasKey(std::string_view key) {
    return Read(key).has_value();
}

void SqliteStore::SetInt(std::string_view key, int value) {
    Write(key, Value(value));
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite keeps no NaN (it would become NULL); the old value stays.
        LogError("profile store: refused to write a NaN float");
        return;
    }
    Write(key, Value(value));
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Write(key, Value(std::string(value)));
}

void SqliteStore::DeleteKey(std::string_view key) {
    Write(key, std::nullopt);
}

void SqliteStore::DeleteAll() {
    Clear();
}

// --- transactions ---

void SqliteStore::Transact(std::function<void()>&& change) {
    Apply(std::move(change), std::nullopt);
}

void SqliteStore::Apply(std::function<void()> change, std::optional<std::string> plainKey) {
    if (mode_ != Mode::Outside) {
        change();
        return;
    }
    // Changes are written in the order they were made: one waiting means every later one waits too.
    if (db_ != nullptr && pending_.empty() && Due()) {
        if (Commit({&change, 1})) {
            Recovered();
            if (saveRequested_) Save();
            return;
        }
    }
    RunLocally(change);
    // Without a file the run lives in memory only (Health says so); nothing is kept for later.
    if (db_ == nullptr) return;
    // A plain write supersedes the waiting plain write of its key when only plain writes of other keys
    // came between (they neither read nor write it), so a value rewritten while the disk is away waits
    // once, not once per write.
    if (plainKey) {
        for (std::size_t i = pending_.size(); i-- > 0 && pendingKeys_[i];) {
            if (*pendingKeys_[i] != *plainKey) continue;
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            pendingKeys_.erase(pendingKeys_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    pending_.push_back(std::move(change));
    pendingKeys_.push_back(std::move(plainKey));
    if (pending_.size() > 1 && Due()) Flush();
    Announce();
}

bool SqliteStore::Commit(std::span<std::function<void()>> changes) {
    txError_ = 0;
    txWrites_.clear();
    saveRequested_ = false;
    if (int rc = Run(kBegin); rc != SQLITE_OK) {
        Failed(rc, Describe(db_, rc, file_));
        return false;
    }
    mode_ = Mode::InDatabase;
    {
        ActiveStore active(*this);
        for (auto& change : changes) {
            change();
            if (txError_ != 0) break;
        }
    }
    mode_ = Mode::Outside;
    if (txError_ == 0) {
        if (int rc = Run(kCommit); rc != SQLITE_OK) TransactionFailed(rc);
    }
    if (txError_ != 0) {
        // A failed commit may have ended the transaction already.
        if (sqlite3_get_autocommit(db_) == 0) Run(kRollback);
        txWrites_.clear();
        Failed(txError_, txReason_);
        return false;
    }
    for (auto& [key, value] : txWrites_) {
        if (!key) {
            known_.clear();
        } else if (value) {
            known_.insert_or_assign(*key, *value);
        } else if (auto it = known_.find(*key); it != known_.end()) {
            known_.erase(it);
        }
    }
    txWrites_.clear();
    return true;
}

void SqliteStore::RunLocally(std::function<void()>& change) {
    mode_ = Mode::Local;
    {
        ActiveStore active(*this);
        change();
    }
    mode_ = Mode::Outside;
    saveRequested_ = false;
}

void SqliteStore::Flush() {
    if (pending_.empty() || db_ == nullptr) return;
    if ((lastError_ & 0xff) == SQLITE_READONLY) Reconnect();
    if (db_ == nullptr || !Commit(pending_)) return;
    std::size_t written = pending_.size();
    pending_.clear();
    pendingKeys_.clear();
    local_.clear();
    localCleared_ = false;
    if (announced_) {
        LogInfo("profile store: saving again; " + std::to_string(written) + " waiting changes written");
    }
    Recovered();
    if (saveRequested_) Save();
}

// Described at once: the rollback that follows would change what SQLite says.
void SqliteStore::TransactionFailed(int rc) {
    txError_ = rc;
    txReason_ = Describe(db_, rc, file_);
}

void SqliteStore::Failed(int rc, std::string reason) {
    double now = Now();
    if (!failingSince_) failingSince_ = now;
    lastError_ = rc;
    reason_ = std::move(reason);
    backoff_ = backoff_ == 0 ? kFirstRetry : std::min(backoff_ * 2, kLongestRetry);
    writeRetryAt_ = now + backoff_;
}

void SqliteStore::Recovered() {
    failingSince_.reset();
    announced_ = false;
    lastError_ = 0;
    reason_.clear();
    backoff_ = 0;
    writeRetryAt_ = 0;
}

// Another copy's passing write is not news; anything else, or a lock held for long, is.
void SqliteStore::Announce() {
    if (announced_ || !failingSince_) return;
    double since = Now() - *failingSince_;
    if (Busy(lastError_) && since >= 0 && since < kTellAfter) return;
    announced_ = true;
    LogError("profile store: progress is not being saved in " + file_.string() + ": " + reason_ +
             "; changes wait in memory and are retried");
}

void SqliteStore::Poll() {
    if (!pending_.empty() && Due()) Flush();
    Announce();
}

StoreHealth SqliteStore::Health() {
    StoreHealth health;
    health.notice = notice_;
    if (db_ == nullptr) {
        health.state = StoreHealth::State::Unavailable;
        health.reason = openProblem_;
        return health;
    }
    health.waiting = pending_.size();
    if (announced_) {
        health.state = StoreHealth::State::NotSaving;
        health.reason = reason_;
    }
    return health;
}

void SqliteStore::Save() {
    if (mode_ != Mode::Outside) {
        saveRequested_ = true;
        return;
    }
    if (db_ == nullptr) return;
    if (!pending_.empty()) {
        if (Due()) Flush();
        return;
    }
    // In WAL mode with synchronous=NORMAL a checkpoint syncs the log, copies it into the file and syncs
    // that. Busy means another copy of the game is reading; the writes are committed in the log anyway.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK && !Busy(rc)) {
        LogError("profile store: save failed: " + Describe(db_, rc, file_));
    }
}

std::string SqliteStore::KeepCopy(std::string_view tag) {
    if (db_ == nullptr || mode_ != Mode::Outside) return {};
    Flush();
    std::string base = file_.string() + "." + std::string(tag) + "-" + UtcStamp();
    std::string target = base;
    for (int n = 1; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
    sqlite3_stmt* copy = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &copy, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(copy, 1, target.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(copy);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    std::string why = rc == SQLITE_OK ? std::string() : Describe(db_, rc, file_);
    sqlite3_finalize(copy);
    if (rc != SQLITE_OK) {
        LogError("profile store: cannot keep a copy as " + target + ": " + why);
        return {};
    }
    return target;
}

}  // namespace platform::desktop
