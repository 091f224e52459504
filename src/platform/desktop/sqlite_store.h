#pragma once
// The platform store in one SQLite file of the profile, readable by any SQLite client:
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL)
// The journal is a write-ahead log and every write is its own transaction, so a write survives the
// process being killed as soon as the call returns; Save checkpoints the log with a sync, which also
// survives a power cut. Several processes may share the file: SQLite locks it and waits while busy.
#include <filesystem>
#include <string>

#include "platform/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::desktop {

class SqliteStore final : public Store {
  public:
    // Opens or creates the file. A file that is not a database of this form is moved aside as
    // "<file>.broken-<UTC time>" with one error line, and a fresh one is made in its place; when even
    // that fails, the store lives in memory for this run.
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

    const std::filesystem::path& file() const { return file_; }
    // False when the file could not be used and the values live in memory only.
    bool persistent() const { return persistent_; }

  private:
    enum Statement { kSelect, kUpsert, kDelete, kDeleteAll, kStatementCount };
    enum class OpenResult { Ok, NotOurs, Failed };
    OpenResult Open(const std::string& target);
    bool PrepareAll();
    void Close();
    void MoveAside();
    sqlite3_stmt* Prepared(Statement which, std::string_view key);
    bool Step(sqlite3_stmt* statement, const char* what);
    void Upsert(std::string_view key, const char* type, auto bind);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statements_[kStatementCount] = {};
    bool persistent_ = false;
};

}  // namespace platform::desktop
