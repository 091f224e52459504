#include "platform/desktop/sqlite_store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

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
};

// Two copies of the game on one profile take turns; a write waits this long for the other's lock.
constexpr int kBusyTimeoutMs = 5000;

bool NotADatabase(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_CANTOPEN || rc == SQLITE_ERROR;
}

std::string UtcStamp() {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return stamp;
}

// A row of the select statement, when it holds a value of `type`.
bool RowIs(sqlite3_stmt* row, std::string_view type) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return text != nullptr && type == text;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {
    OpenResult result = Open(file_.string());
    if (result == OpenResult::NotOurs) {
        MoveAside();
        result = Open(file_.string());
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }
    LogError("profile store: cannot use " + file_.string() + "; this run keeps its records in memory only");
    Open(":memory:");
}

SqliteStore::~SqliteStore() {
    Close();
}

SqliteStore::OpenResult SqliteStore::Open(const std::string& target) {
    Close();
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        // Only a file that exists and is not ours is moved aside; a busy or missing one is left alone.
        bool exists = std::filesystem::exists(target);
        Close();
        return exists && NotADatabase(code) ? OpenResult::NotOurs : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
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
    if (rc != SQLITE_OK) return fail(rc);
    if (!sound) return fail(SQLITE_CORRUPT);
    bool hasTable = false;
    rc = sqlite3_exec(
        db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
        [](void* found, int, char**, char**) {
            *static_cast<bool*>(found) = true;
            return 0;
        },
        &hasTable, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // A prefs table of another shape fails its statements.
    if (hasTable && !PrepareAll()) return fail(SQLITE_ERROR);
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (!hasTable && !PrepareAll()) return fail(SQLITE_ERROR);
    return OpenResult::Ok;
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

void SqliteStore::MoveAside() {
    std::string suffix = ".broken-" + UtcStamp();
    std::filesystem::path target = file_.string() + suffix;
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = file_.string() + suffix + "-" + std::to_string(n);
    }
    std::error_code error;
    std::filesystem::rename(file_, target, error);
    // The log and the shared-memory index belong to the old file; a fresh file must not replay them.
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path from = file_.string() + side;
        std::error_code ignored;
        if (std::filesystem::exists(from, ignored))
            std::filesystem::rename(from, target.string() + side, ignored);
    }
    if (error) {
        LogError("profile store: " + file_.string() +
                 " is not a readable database and could not be moved aside: " + error.message());
    } else {
        LogError("profile store: " + file_.string() + " is not a readable database; moved aside to " +
                 target.string() + " and starting a fresh profile");
    }
}

sqlite3_stmt* SqliteStore::Prepared(Statement which, std::string_view key) {
    sqlite3_stmt* statement = statements_[which];
    if (statement == nullptr) return nullptr;
    if (which != kDeleteAll) {
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    return statement;
}

bool SqliteStore::Step(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE)
        LogError(std::string("profile store: ") + what + " failed: " + sqlite3_errmsg(db_));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return false;
}

int SqliteStore::GetInt(std::string_view key, int fallback) {
    sqlite3_stmt* row = Prepared(kSelect, key);
    if (row == nullptr || !Step(row, "read")) return fallback;
    int result = fallback;
    if (RowIs(row, "int") && sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(value);
        }
    }
    sqlite3_reset(row);
    sqlite3_clear_bindings(row);
    return result;
}

float SqliteStore::GetFloat(std::string_view key, float fallback) {
    sqlite3_stmt* row = Prepared(kSelect, key);
    if (row == nullptr || !Step(row, "read")) return fallback;
    float result = fallback;
    int kind = sqlite3_column_type(row, 1);
    if (RowIs(row, "float") && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
        double value = sqlite3_column_double(row, 1);
        if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
            result = static_cast<float>(value);
        }
    }
    sqlite3_reset(row);
    sqlite3_clear_bindings(row);
    return result;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) {
    sqlite3_stmt* row = Prepared(kSelect, key);
    if (row == nullptr || !Step(row, "read")) return std::string(fallback);
    std::string result(fallback);
    if (RowIs(row, "string") && sqlite3_column_type(row, 1) == SQLITE_TEXT) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 1)));
    }
    sqlite3_reset(row);
    sqlite3_clear_bindings(row);
    return result;
}

bool SqliteStore::HasKey(std::string_view key) {
    sqlite3_stmt* row = Prepared(kSelect, key);
    if (row == nullptr || !Step(row, "read")) return false;
    sqlite3_reset(row);
    sqlite3_clear_bindings(row);
    return true;
}

void SqliteStore::Upsert(std::string_view key, const char* type, auto bind) {
    sqlite3_stmt* statement = Prepared(kUpsert, key);
    if (statement == nullptr) return;
    sqlite3_bind_text(statement, 2, type, -1, SQLITE_STATIC);
    bind(statement);
    Step(statement, "write");
}

void SqliteStore::SetInt(std::string_view key, int value) {
    Upsert(key, "int", [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void SqliteStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite keeps no NaN (it would become NULL); the old value stays.
        LogError("profile store: refused to write a NaN float");
        return;
    }
    Upsert(key, "float", [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, static_cast<double>(value)); });
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    Upsert(key, "string", [value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void SqliteStore::DeleteKey(std::string_view key) {
    if (sqlite3_stmt* statement = Prepared(kDelete, key)) Step(statement, "delete");
}

void SqliteStore::DeleteAll() {
    if (sqlite3_stmt* statement = Prepared(kDeleteAll, {})) Step(statement, "delete all");
}

void SqliteStore::Save() {
    if (db_ == nullptr) return;
    // In WAL mode with synchronous=NORMAL a checkpoint syncs the log, copies it into the file and syncs
    // that. Busy means another copy of the game is reading; the writes are committed in the log anyway.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        LogError(std::string("profile store: save failed: ") + sqlite3_errmsg(db_));
    }
}

}  // namespace platform::desktop
