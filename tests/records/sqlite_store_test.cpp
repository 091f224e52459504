#include "platform/desktop/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <set>

#include "support/profile_harness.h"

namespace {

using platform::desktop::SqliteStore;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<fs::path> BrokenCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("prefs.sqlite3.broken-"))
            out.push_back(entry.path());
    }
    return out;
}

// Runs SQL on the file through SQLite itself, as any outside client would.
std::vector<std::string> Query(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* out, int n, char** values, char**) {
                std::string row;
                for (int i = 0; i < n; ++i)
                    row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

TEST(SqliteStore, TypedValuesSurviveAReopenAndAnotherTypeReadsAsTheDefault) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    {
        SqliteStore store(file);
        ASSERT_TRUE(store.persistent());
        store.SetInt("i", std::numeric_limits<int>::min());
        store.SetFloat("f", 0.1f);
        store.SetString("s", std::string("ünï\0code", 9));
        store.SetString("empty", "");
    }
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("i", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("f", 1), 0.1f);
    EXPECT_EQ(store.GetString("s", "x"), std::string("ünï\0code", 9));
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "x"), "");

    EXPECT_EQ(store.GetString("i", "default"), "default");
    EXPECT_EQ(store.GetInt("f", 7), 7);
    EXPECT_EQ(store.GetFloat("s", 2.5f), 2.5f);
    EXPECT_TRUE(store.HasKey("s"));

    // A read with a default writes nothing.
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_FALSE(store.HasKey("absent"));

    store.SetString("i", "now a string");
    EXPECT_EQ(store.GetInt("i", 3), 3);
    store.DeleteKey("i");
    EXPECT_FALSE(store.HasKey("i"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("s"));
}

TEST(SqliteStore, IsAPlainTableThatAnySqliteClientReads) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    SqliteStore store(file);
    store.SetInt("coin", 5);
    store.SetFloat("ratio", 1.5f);
    store.SetString("name", "Ada");
    store.Save();
    EXPECT_EQ(Query(file, "SELECT key, type, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coin|int|5", "name|string|Ada", "ratio|float|1.5"}));
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

struct BadProfile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class BadProfileFile : public ::testing::TestWithParam<BadProfile> {};

TEST_P(BadProfileFile, IsMovedAsideWithOneErrorLineAndAFreshProfileStarts) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    GetParam().make(file);
    std::string before = ReadFile(file);
    auto log = std::make_shared<support::CapturedLog>();
    platform::Services().log = log;

    SqliteStore store(file);

    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("coin", 500), 500);
    store.SetInt("coin", 9);
    EXPECT_EQ(store.GetInt("coin", 500), 9);
    auto broken = BrokenCopies(dir.path());
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(ReadFile(broken[0]) == before) << "the bad file is kept as it was";
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find("moved aside"), std::string::npos);
    platform::ResetServices();
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, BadProfileFile,
    ::testing::Values(BadProfile{"Garbage",
                                 [](const fs::path& f) {
                                     std::string junk;
                                     for (int i = 0; i < 8192; ++i)
                                         junk.push_back(static_cast<char>((i * 7919) % 251));
                                     WriteFile(f, junk);
                                 }},
                      BadProfile{"TruncatedDatabase",
                                 [](const fs::path& f) {
                                     {
                                         SqliteStore store(f);
                                         for (int i = 0; i < 200; ++i)
                                             store.SetString("k" + std::to_string(i), std::string(100, 'x'));
                                         store.Save();
                                     }
                                     fs::remove(f.string() + "-wal");
                                     fs::remove(f.string() + "-shm");
                                     fs::resize_file(f, fs::file_size(f) / 2);
                                 }},
                      BadProfile{"ForeignPrefsTable",
                                 [](const fs::path& f) {
                                     sqlite3* db = nullptr;
                                     sqlite3_open(f.c_str(), &db);
                                     sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr,
                                                  nullptr, nullptr);
                                     sqlite3_close(db);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Two copies of the game on one profile: both write at once, neither write is lost, the file stays sound.
TEST(SqliteStore, TwoProcessesWritingOneProfileLoseNothingAndKeepItSound) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    { SqliteStore create(file); }
    constexpr int kWrites = 200;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            SqliteStore store(file);
            for (int i = 0; i < kWrites; ++i) {
                store.SetInt("p" + std::to_string(c) + "_" + std::to_string(i), i);
                store.SetInt("shared", c * kWrites + i);
                if (i % 50 == 0) store.Save();
            }
            _exit(store.persistent() ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SqliteStore store(file);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(store.GetInt("p" + std::to_string(c) + "_" + std::to_string(i), -1), i);
    }
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

}  // namespace
