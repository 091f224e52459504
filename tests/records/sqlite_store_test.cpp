/*
 * Checks the SQLite-backed preference store against real files in temporary folders, including
 * damaged files, held locks and failing disks. A change goes to the database when it can;
 * otherwise it waits in memory, reads already see it, Poll tries again, and Health gives the
 * state, the number waiting and a reason. Faults that need another user or tight limits run in a
 * forked child, which sends its findings back as one line of text for the parent to check. Log,
 * clock and store are slots in platform::Services(), shared by the process: tests fill the slots
 * they need before the store uses them, and reset them at the end.
 */
#include "platform/desktop/sqlite_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <thread>

#include "platform/desktop/system_clock.h"
#include "support/profile_harness.h"

namespace {

using platform::StoreHealth;
using platform::desktop::SqliteStore;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Returns the raw bytes with no newline translation; a file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are in the file when the function returns.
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
    // A separate read-only connection sees committed data and cannot disturb the file. If opening
    // or the SQL fails, the result holds just the rows gathered so far, normally none, and the
    // caller's comparison fails.
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // SQLite takes a plain function pointer, so the lambda captures nothing and gets the row
        // list through the void pointer. Columns are joined with a bar, as in "coin|int|5".
        sqlite3_exec(
            db, sql,
            [](void* out, int n, char** values, char**) {
                std::string row;
                for (int i = 0; i < n; ++i)
                    row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                // Any other return value would make SQLite stop after this row.
                return 0;
            },
            &rows, nullptr);
    }
    // A failed open can still hand back a handle that must be closed; closing a null one does
    // nothing.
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
        // The explicit length keeps the zero byte inside the text: five bytes for the accented
        // part, the zero, then three more letters make nine.
        store.SetString("s", std::string("ünï\0code", 9));
        store.SetString("empty", "");
    }
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("i", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetFloat("f", 1), 0.1f);
    EXPECT_EQ(store.GetString("s", "x"), std::string("ünï\0code", 9));
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "x"), "");

    // Types are not converted: asking for an int as a string gives the caller's default, and the
    // stored value stays in place.
    EXPECT_EQ(store.GetString("i", "default"), "default");
    EXPECT_EQ(store.GetInt("f", 7), 7);
    EXPECT_EQ(store.GetFloat("s", 2.5f), 2.5f);
    EXPECT_TRUE(store.HasKey("s"));

    // A read with a default writes nothing.
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_FALSE(store.HasKey("absent"));

    // Writing another type replaces the old value, so the int once stored under this key is gone.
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
    // The store stays open during the queries, so its changes are saved before the second
    // connection looks.
    store.Save();
    EXPECT_EQ(Query(file, "SELECT key, type, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coin|int|5", "name|string|Ada", "ratio|float|1.5"}));
    // Write-ahead logging is recorded in the database file itself, which is why an unrelated
    // connection reports it too.
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

struct BadProfile {
    const char* name;
    // Puts a damaged file at the given path before the store under test opens it.
    std::function<void(const fs::path&)> make;
};

class BadProfileFile : public ::testing::TestWithParam<BadProfile> {};

TEST_P(BadProfileFile, IsMovedAsideWithOneErrorLineAndAFreshProfileStarts) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    GetParam().make(file);
    // Read before the store opens, because opening moves the file to another name.
    std::string before = ReadFile(file);
    auto log = std::make_shared<support::CapturedLog>();
    // Installed before the store is built, since the error line is written while the file is being
    // opened.
    platform::Services().log = log;

    SqliteStore store(file);

    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("coin", 500), 500);
    store.SetInt("coin", 9);
    EXPECT_EQ(store.GetInt("coin", 500), 9);
    auto broken = BrokenCopies(dir.path());
    ASSERT_EQ(broken.size(), 1u);
    // Compared inside EXPECT_TRUE so that a mismatch prints the message and not thousands of raw
    // bytes.
    EXPECT_TRUE(ReadFile(broken[0]) == before) << "the bad file is kept as it was";
    ASSERT_EQ(log->Errors().size(), 1u);
    EXPECT_NE(log->Errors()[0].find("moved aside"), std::string::npos);
    platform::ResetServices();
}

INSTANTIATE_TEST_SUITE_P(Profiles, BadProfileFile,
                         ::testing::Values(BadProfile{"Garbage",
                                                      [](const fs::path& f) {
                                                          // The bytes are the same in every run, and the first
                                                          // is 0, so the file lacks the text header that a
                                                          // SQLite database starts with.
                                                          std::string junk;
                                                          for (int i = 0; i < 8192; ++i)
                                                              junk.push_back(
                                                                  static_cast<char>((i * 7919) % 251));
                                                          WriteFile(f, junk);
                                                      }},
                                           BadProfile{"TruncatedDatabase",
                                                      [](const fs::path& f) {
                                                          {
                                                              SqliteStore store(f);
                                                              for (int i = 0; i < 200; ++i)
                                                                  store.SetString("k" + std::to_string(i),
                                                                                  std::string(100, 'x'));
                                                              store.Save();
                                                          }
                                                          // With no log left beside it, nothing could supply
                                                          // the pages cut off below. Removing a file that is
                                                          // already gone is not an error.
                                                          fs::remove(f.string() + "-wal");
                                                          fs::remove(f.string() + "-shm");
                                                          // The first half keeps a valid header that promises
                                                          // more pages than the file still has, so the damage
                                                          // differs from plain garbage.
                                                          fs::resize_file(f, fs::file_size(f) / 2);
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
        // The store that created the file is closed by now: a SQLite connection must not be
        // carried across a fork, so each child opens its own.
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool persistent = false;
            {
                // What waited for the other copy's lock is written when the store closes.
                SqliteStore store(file);
                for (int i = 0; i < kWrites; ++i) {
                    // Each child has its own 200 keys, so a lost write shows up as a missing key.
                    // The shared key is fought over on purpose: child 0 writes 0 to 199 to it and
                    // child 1 writes 200 to 399.
                    store.SetInt("p" + std::to_string(c) + "_" + std::to_string(i), i);
                    store.SetInt("shared", c * kWrites + i);
                    if (i % 50 == 0) store.Save();
                }
                persistent = store.persistent();
            }
            // Leaves without running the destructors and remaining tests inherited from the
            // parent, which would otherwise delete the folder under the other child. The store
            // sits in an inner block because _exit would not close it.
            _exit(persistent ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // Checking for a normal exit first tells a child killed by a signal from one that returned
        // 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SqliteStore store(file);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(store.GetInt("p" + std::to_string(c) + "_" + std::to_string(i), -1), i);
    }
    // SQLite answers with the single row "ok" when it finds no damage in the file.
    EXPECT_EQ(Query(file, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

// --- faults of the outside world ---

// Root reads and writes any file whatever its mode, so faults of permissions are made for another user.
constexpr uid_t kNobody = 65534;
// Tests the effective user, the one whose rights count when files are opened.
bool Root() {
    return geteuid() == 0;
}

// Only root may give files away. Run as anyone else this does nothing, and the child then stays
// the same user who owns the files.
void GiveToNobody(const fs::path& dir) {
    if (!Root()) return;
    // The folder must change hands too: the iterator below does not list it, and SQLite creates
    // its side files in it.
    chown(dir.c_str(), kNobody, kNobody);
    for (auto& entry : fs::recursive_directory_iterator(dir)) chown(entry.path().c_str(), kNobody, kNobody);
}

struct ChildLimits {
    bool asNobody = false;
    int spareFiles = -1;  // descriptors the child may still open; negative: no limit
};

// Runs `body` in a child process (as another user, with few descriptors) and returns what it returned.
std::string InChild(ChildLimits limits, const std::function<std::string()>& body) {
    // The pipe is made before the fork so that both processes hold it.
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        // The group goes first, because after setuid the process no longer has the right to change
        // it. If either call fails the child ends without output, and the caller's check of the
        // text fails.
        if (limits.asNobody && Root() && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        if (limits.spareFiles >= 0) {
            // The sanitizers check a dynamic type through a pipe the first time they meet it: meet every
            // type the body meets while descriptors are still free.
            {
                support::TempDir warm;
                auto log = std::make_shared<support::CapturedLog>();
                platform::Services().log = log;
                SqliteStore store(warm.path() / "prefs.sqlite3");
                store.SetInt("coin", store.GetInt("coin", 0) + 1);
                (void)store.Health();
                platform::LogError("warm");
                platform::ResetServices();
            }
            // Every descriptor taken but the spare ones.
            rlimit files{256, 256};
            // The low limit also bounds the loop below, which opens descriptors until none is
            // left.
            setrlimit(RLIMIT_NOFILE, &files);
            std::vector<int> taken;
            for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
            // Gives back the spare ones. With spareFiles at 1, a single further file can be open
            // at a time, so a second one fails.
            for (int i = 0; i < limits.spareFiles && !taken.empty(); ++i) {
                close(taken.back());
                taken.pop_back();
            }
        }
        std::string out = body();
        // This descriptor was opened before the limits were used up, so the answer gets through
        // even when no file can be opened.
        ssize_t ignored = write(channel[1], out.data(), out.size());
        (void)ignored;
        // Ends the child at once, so the parent's temporary folder and test run are left to the
        // parent.
        _exit(0);
    }
    // Without this the parent would hold a write end itself and the read loop would never see the
    // end of the data.
    close(channel[1]);
    std::string out;
    char buffer[512];
    // The pipe is drained before waiting for the child; the other way round, a long answer could
    // fill the pipe and block both.
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    // Reaps the child. Its exit status is not passed on, so callers judge by the text alone.
    waitpid(pid, &status, 0);
    return out;
}

// Every file of the folder with the size and a hash of its bytes ("folder" for a folder).
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Covers the top level of the folder. The hashes are comparable because both snapshots are
    // taken in the same run of the program.
    std::map<std::string, std::string> files;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string bytes = entry.is_directory() ? std::string() : ReadFile(entry.path());
        files[entry.path().filename().string()] =
            entry.is_directory()
                ? std::string("folder")
                : std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// A profile with a coin balance of 7, closed cleanly (no -wal or -shm beside it).
void MakeProfile(const fs::path& file) {
    SqliteStore store(file);
    store.SetInt("coin", 7);
}

// Polls the store until nothing waits any more, as the frames do, for at most a few seconds.
bool PollUntilSaved(platform::Store& store) {
    // A hundred rounds of 50 ms make about five seconds. Each round calls Poll, since sleeping
    // alone would not retry anything.
    for (int i = 0; i < 100 && store.Health().waiting > 0; ++i) {
        std::this_thread::sleep_for(50ms);
        store.Poll();
    }
    return store.Health().waiting == 0;
}

struct Unopenable {
    const char* name;
    std::function<void(const fs::path& file)> make;
    ChildLimits limits;
    const char* why;  // in the reason given to the player
};

class UnopenableProfile : public ::testing::TestWithParam<Unopenable> {};

TEST_P(UnopenableProfile, LeavesEveryFileAsItWasAndSaysWhyInsteadOfStartingAfresh) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    MakeProfile(file);
    GiveToNobody(dir.path());
    // The fault is made after the files are handed over, so a file it creates as root stays root's
    // and is closed to the child.
    GetParam().make(file);
    // Taken after the fault, so the later comparison covers what the store did and not what the
    // fault did.
    auto before = Snapshot(dir.path());

    std::string seen = InChild(GetParam().limits, [&] {
        auto log = std::make_shared<support::CapturedLog>();
        platform::Services().log = log;
        SqliteStore store(file);
        store.SetInt("coin", 9);
        StoreHealth health = store.Health();
        // Fields are persistent, state, coin, logged and reason. The coin must be 9 even though
        // nothing can be saved: the change is held in memory for this run.
        return std::to_string(store.persistent()) + "|" + std::to_string(static_cast<int>(health.state)) +
               "|" + std::to_string(store.GetInt("coin", 0)) + "|" +
               (log->Contains("the profile cannot be opened: " + health.reason) ? "logged" : "silent") + "|" +
               health.reason;
    });

    EXPECT_TRUE(seen.starts_with("0|" + std::to_string(static_cast<int>(StoreHealth::State::Unavailable)) +
                                 "|9|logged|"))
        << seen;
    EXPECT_NE(seen.find(GetParam().why), std::string::npos) << seen;
    // Undoes the read-only folder case, so the temporary folder can be emptied again.
    chmod(dir.path().c_str(), 0755);
    // SQLite may leave an empty log beside the file it could not open; nothing else is made or changed.
    auto after = Snapshot(dir.path());
    // A file that has vanished is found as an empty text, which no snapshot entry is, so it fails
    // here.
    for (auto& [name, what] : before) EXPECT_EQ(after[name], what) << name;
    for (auto& [name, what] : after) {
        if (!before.contains(name)) {
            EXPECT_TRUE(name.ends_with("-wal") && what.starts_with("0 bytes")) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnopenableProfile,
    ::testing::Values(
        // Left by a run under another user: the shared-memory index cannot be opened.
        Unopenable{"UnreadableShm",
                   [](const fs::path& f) {
                       fs::path shm = f.string() + "-shm";
                       WriteFile(shm, std::string(32768, '\0'));
                       // Made by root, mode 0600 shuts out the child's user; made by an ordinary
                       // user, who stays the owner in the child, all rights must go.
                       chmod(shm.c_str(), Root() ? 0600 : 0000);
                   },
                   {.asNobody = true},
                   "Permission denied"},
        Unopenable{"WalIsAFolder",
                   [](const fs::path& f) { fs::create_directory(f.string() + "-wal"); },
                   {},
                   "Is a directory"},
        Unopenable{"TooFewFileDescriptors", [](const fs::path&) {}, {.spareFiles = 1}, "Too many open files"},
        Unopenable{"ReadOnlyFolder",
                   [](const fs::path& f) { chmod(f.parent_path().c_str(), 0555); },
                   {.asNobody = true},
                   "read-only"},
        Unopenable{"ForeignPrefsTable",
                   [](const fs::path& f) {
                       // The result is a sound database whose prefs table lacks the key, type and
                       // value columns. It is not damaged, so it has to stay where it is instead
                       // of being moved aside.
                       fs::remove(f);
                       sqlite3* db = nullptr;
                       sqlite3_open(f.c_str(), &db);
                       sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr,
                                    nullptr);
                       sqlite3_close(db);
                   },
                   {},
                   "another form"},
        Unopenable{"ProfileFileIsAFolder",
                   [](const fs::path& f) {
                       fs::remove(f);
                       fs::create_directory(f);
                   },
                   {},
                   "Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, AProfileFolderThatCannotBeMadeIsSaidPlainly) {
    support::TempDir dir;
    // An ordinary file stands where the path needs a folder, so making the folders fails for any
    // user, root included.
    WriteFile(dir.path() / "not-a-folder", "x");
    auto log = std::make_shared<support::CapturedLog>();
    platform::Services().log = log;
    SqliteStore store(dir.path() / "not-a-folder" / "profile" / "prefs.sqlite3");
    StoreHealth health = store.Health();
    EXPECT_EQ(health.state, StoreHealth::State::Unavailable);
    // The reason has to name the place in the path that is in the way.
    EXPECT_NE(health.reason.find("not-a-folder"), std::string::npos) << health.reason;
    EXPECT_TRUE(log->Contains("cannot be opened")) << health.reason;
    platform::ResetServices();
}

// Another program holds the write lock for long: changes wait in memory and are seen by reads, the
// player is told, and once the lock is free they are written; a read-modify-write that waited runs
// again against what the other program stored meanwhile, so both add up.
TEST(SqliteStore, ALockHeldElsewhereMakesChangesWaitAndTheyAddUpWhenItIsFree) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    auto log = std::make_shared<support::CapturedLog>();
    platform::Services().log = log;
    // The store's retries are timed by the device clock; this test waits in real time.
    platform::Services().clock = std::make_shared<platform::desktop::SystemClock>();
    auto owned = std::make_shared<SqliteStore>(file);
    // The read-modify-write below reaches its store through platform::PrefsStore(), so this store
    // has to be in the service slot.
    platform::Services().store = owned;
    SqliteStore& store = *owned;
    store.SetInt("counter", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. The 101 is not committed yet, so the store
    // goes on seeing 1.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET value = 101 WHERE key = 'counter'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Mixes 40 plain writes with 40 increments. In the store's own view the counter goes from 1 to
    // 41 while the lock is held.
    for (int i = 0; i < 40; ++i) {
        store.SetInt("k" + std::to_string(i), i);
        platform::Atomically([] {
            auto& s = platform::PrefsStore();
            s.SetInt("counter", s.GetInt("counter", 0) + 1);
        });
    }
    EXPECT_EQ(store.GetInt("k39", -1), 39);
    EXPECT_EQ(store.GetInt("counter", -1), 41) << "this copy's view meanwhile";
    std::size_t waiting = store.Health().waiting;
    EXPECT_GT(waiting, 0u);
    // Fifty writes to one key add a single waiting change, and the last value, 1000 + 49, is the
    // one that counts.
    for (int i = 0; i < 50; ++i) store.SetInt("k0", 1000 + i);
    EXPECT_EQ(store.Health().waiting, waiting + 1) << "a value rewritten while it waits waits once";
    EXPECT_EQ(store.GetInt("k0", -1), 1049);
    // Lets more than a second pass with the lock still held, so that the next Poll finds the
    // changes overdue and the state turns to NotSaving.
    std::this_thread::sleep_for(1100ms);
    store.Poll();
    StoreHealth health = store.Health();
    EXPECT_EQ(health.state, StoreHealth::State::NotSaving);
    EXPECT_NE(health.reason.find("lock"), std::string::npos) << health.reason;

    // Puts 101 in the file and frees the lock in one step.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ASSERT_TRUE(PollUntilSaved(store));
    EXPECT_EQ(store.Health().state, StoreHealth::State::Saving);
    // The increments run again on the committed value: 101 + 40 = 141. Writing the remembered
    // result instead would give 41 and lose the other program's change.
    EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'counter'"), std::vector<std::string>{"141"});
    // The pattern matches k0 to k39 and not "counter", so 40 rows mean that none of the waiting
    // keys was lost.
    EXPECT_EQ(Query(file, "SELECT count(*) FROM prefs WHERE key LIKE 'k%'"), std::vector<std::string>{"40"});
    EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'k0'"), std::vector<std::string>{"1049"});
    EXPECT_EQ(store.GetInt("counter", -1), 141);
    EXPECT_EQ(log->Errors().size(), 1u) << "told once";
    EXPECT_TRUE(log->Contains("saving again"));
    platform::ResetServices();
}

// The other program lets go of its lock once the quitting store says that it waits for it.
struct LetGoWhenWaitedFor final : platform::Log {
    // The connection with the open transaction. While it is null, lines are just recorded and
    // nothing is committed.
    sqlite3* holder = nullptr;
    std::vector<std::pair<platform::LogLevel, std::string>> lines;
    void Write(platform::LogLevel level, std::string_view line) override {
        lines.emplace_back(level, line);
        // Tied to the wording of the store's log line: if that text changes, the lock is never
        // released from here.
        if (holder != nullptr && line.find("quitting waits") != std::string_view::npos) {
            sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
            // Cleared so that the commit happens once, and so that the test can tell that it
            // happened.
            holder = nullptr;
        }
    }
};

// A copy quitting while the lock is held elsewhere (another copy writing under a loaded disk) writes what
// waited once the lock is free, however long one wait lasts, and adds it to what the other stored.
TEST(SqliteStore, QuittingWaitsOutAHeldLockAndWritesWhatWaited) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    // The temporary store closes at the end of the statement, so the counter is on disk before the
    // other connection locks the file.
    SqliteStore(file).SetInt("counter", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET value = 101 WHERE key = 'counter'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto log = std::make_shared<LetGoWhenWaitedFor>();
    platform::Services().log = log;
    {
        SqliteStore store(file);
        for (int i = 0; i < 5; ++i) {
            store.Transact([] {
                auto& s = platform::PrefsStore();
                s.SetInt("counter", s.GetInt("counter", 0) + 1);
            });
        }
        // Each transaction waits as an entry of its own: unlike repeated writes of a value,
        // increments cannot be merged into the last one.
        ASSERT_EQ(store.Health().waiting, 5u);
        // Armed only now, so the lock is certain to be held until the store is destroyed at the
        // end of this block.
        log->holder = other;
    }
    EXPECT_EQ(log->holder, nullptr) << "never said that it waits";
    // The five increments are applied to the committed 101, which gives 106.
    EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'counter'"), std::vector<std::string>{"106"});
    // Waiting while quitting is a normal event and may be logged, but not as an error.
    for (auto& [level, line] : log->lines) EXPECT_NE(level, platform::LogLevel::Error) << line;
    sqlite3_close(other);
    platform::ResetServices();
}

struct WriteFault {
    const char* name;
    // Runs in the child with the store open on a profile holding coin 7; makes the fault, returns the
    // way to mend it.
    std::function<std::function<void()>(const fs::path& file)> make;
    // True makes the fault before the store opens the file; false makes it while the store already
    // has it open.
    bool beforeOpening;
    const char* why;
};

class FailingWrites : public ::testing::TestWithParam<WriteFault> {};

// The profile stays the player's own (its values are read), the change waits, the player is told, and
// it is written once the disk takes it again.
TEST_P(FailingWrites, AreToldAndRetriedAndTheProfileIsNeverSwappedForAnEmptyOne) {
    support::TempDir dir;
    fs::path file = dir.path() / "prefs.sqlite3";
    MakeProfile(file);
    GiveToNobody(dir.path());
    const WriteFault& fault = GetParam();
    // Root could write to a read-only file, so the child has to be someone else for that fault to
    // bite.
    std::string seen = InChild({.asNobody = true}, [&] {
        auto log = std::make_shared<support::CapturedLog>();
        platform::Services().log = log;
        platform::Services().clock = std::make_shared<platform::desktop::SystemClock>();
        std::function<void()> mend;
        if (fault.beforeOpening) mend = fault.make(file);
        SqliteStore store(file);
        if (!fault.beforeOpening) mend = fault.make(file);
        // Reading 7 shows that the player's own profile is in use and not an empty replacement.
        std::string out = std::to_string(store.GetInt("coin", 0));
        store.SetInt("coin", 9);
        // 256 × 1024 = 262144 characters, far more than the 8192 spare bytes that the DiskFull
        // case leaves, so this write cannot slip through.
        store.SetString("review", std::string(std::size_t{256} * 1024, 'r'));
        // Taken before the fault is mended, so it describes the store while it is failing.
        StoreHealth health = store.Health();
        out += "|" + std::to_string(store.GetInt("coin", 0)) + "|" +
               std::to_string(static_cast<int>(health.state)) + "|" + health.reason + "|";
        mend();
        out += PollUntilSaved(store) ? "saved" : "waiting";
        out += log->Contains("progress is not being saved") ? "|logged" : "|silent";
        return out;
    });
    std::string notSaving = std::to_string(static_cast<int>(StoreHealth::State::NotSaving));
    EXPECT_TRUE(seen.starts_with("7|9|" + notSaving + "|")) << seen;
    EXPECT_NE(seen.find(fault.why), std::string::npos) << seen;
    EXPECT_TRUE(seen.ends_with("|saved|logged")) << seen;
    // The child has exited by now, so the 9 comes from the file and not from memory.
    EXPECT_EQ(Query(file, "SELECT value FROM prefs WHERE key = 'coin'"), std::vector<std::string>{"9"});
    EXPECT_EQ(Query(file, "SELECT length(value) FROM prefs WHERE key = 'review'"),
              std::vector<std::string>{"262144"});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingWrites,
    ::testing::Values(WriteFault{"ReadOnlyFile",
                                 [](const fs::path& f) -> std::function<void()> {
                                     chmod(f.c_str(), 0444);
                                     // The child may change the mode back because it owns the
                                     // file, either by the handover or by having stayed the same
                                     // user.
                                     return [f] { chmod(f.c_str(), 0644); };
                                 },
                                 true, "read-only"},
                      // A file-size limit stands in for a full disk: the log cannot grow.
                      WriteFault{"DiskFull",
                                 [](const fs::path& f) -> std::function<void()> {
                                     // Exceeding the size limit would kill the process by default.
                                     // With the signal ignored the write fails instead, and SQLite
                                     // reports an I/O error.
                                     std::signal(SIGXFSZ, SIG_IGN);
                                     rlimit size{};
                                     getrlimit(RLIMIT_FSIZE, &size);
                                     // Only the soft limit is lowered. The hard one is remembered,
                                     // since an ordinary user may raise the soft limit again as
                                     // far as that.
                                     rlim_t hard = size.rlim_max;
                                     std::error_code ignored;
                                     // Leaves the log 8192 bytes to grow. Should there be no log,
                                     // file_size returns its largest value instead of throwing,
                                     // and the sum wraps round to 8191, still a tight limit.
                                     size.rlim_cur = static_cast<rlim_t>(
                                         fs::file_size(f.string() + "-wal", ignored) + 8192);
                                     setrlimit(RLIMIT_FSIZE, &size);
                                     return [hard] {
                                         rlimit back{hard, hard};
                                         setrlimit(RLIMIT_FSIZE, &back);
                                     };
                                 },
                                 false, "disk I/O error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
