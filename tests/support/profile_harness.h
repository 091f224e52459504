/*
 * Sets up the process-wide platform services for one test and takes them down again.
 * ProfileHarness clears the registry and the preference caches, registers its fakes, then installs
 * the stores in its own TempDir. It keeps shared pointers to the fakes, so a test reads or changes
 * the same objects that the game code reaches through the registry. As the registry is global, two
 * harnesses must not be alive at once.
 */
#pragma once
// A fresh player profile per test: a temporary folder with the real SQLite store and Nettle primitives,
// a recording leaderboard, captured log lines, in-memory resources, fixed store salts and a seeded random
// source. Everything is dropped again when the harness goes away, so nothing leaks between tests.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/install_stores.h"
#include "platform/leaderboard.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "records/protected_prefs.h"

namespace support {

class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the XXXXXX in place, hence the mutable string. When it fails it
        // returns null and path_ stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "quizladder-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct CapturedLog final : platform::Log {
    std::vector<std::pair<platform::LogLevel, std::string>> lines;
    void Write(platform::LogLevel level, std::string_view line) override { lines.emplace_back(level, line); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& [level, line] : lines) {
            if (level == platform::LogLevel::Error) out.push_back(line);
        }
        return out;
    }
    bool Contains(std::string_view text) const {
        for (auto& entry : lines) {
            if (entry.second.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

struct RecordingLeaderboard final : platform::Leaderboard {
    struct Report {
        std::int64_t score;
        std::string board;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    bool succeed = true;
    // Both callbacks run before the call returns, so a test needs no waiting.
    void Authenticate(std::function<void(bool)> done) override { done(succeed); }
    void ReportScore(std::int64_t score, std::string_view board, std::function<void(bool)> done) override {
        // The report is kept even when `succeed` is false, so a test can check what was tried as
        // well as how failure is handled.
        reports.push_back({score, std::string(board)});
        done(succeed);
    }
    void ShowLeaderboard() override {}
};

struct MemoryResources final : platform::Resources {
    // std::less<> lets find() take the string_view directly, without building a string.
    std::map<std::string, std::string, std::less<>> files;
    std::optional<std::string> ReadText(std::string_view name) override {
        auto it = files.find(name);
        // A name that is not there gives nullopt, which differs from a file whose text is empty.
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

// Store salts of the tests' own, so stored texts can be checked against values computed elsewhere.
inline constexpr int kTestSalt = 123456789;
inline constexpr const char* kTestDerivationSalt = "000102030405060708090a0b0c";

// HomeHarness and PlayHarness declare one as their first member, so these services stand before
// their constructor bodies replace or add some.
class ProfileHarness {
  public:
    ProfileHarness() {
        // Salts from the developer's shell must not reach a test. The variables are removed for
        // the whole process and not put back.
        unsetenv("QUIZLADDER_STORE_SALT");
        unsetenv("QUIZLADDER_STORE_DERIVATION_SALT");
        platform::ResetServices();
        quiz::CProtectedPrefs::ResetCaches();
        auto& services = platform::Services();
        services.log = log;
        services.resources = resources;
        // A fixed seed gives the same draws on each run.
        services.random = std::make_shared<platform::Random>(12345);
        settings->Set("store.salt", std::to_string(kTestSalt));
        settings->Set("store.derivationSalt", kTestDerivationSalt);
        services.settings = settings;
        Reopen();
    }
    ~ProfileHarness() {
        // This runs before the members are destroyed, so the registry is reset while the folder
        // still exists.
        platform::ResetServices();
        quiz::CProtectedPrefs::ResetCaches();
    }
    ProfileHarness(const ProfileHarness&) = delete;
    ProfileHarness& operator=(const ProfileHarness&) = delete;

    // Closes the profile and opens it again, as a restart of the game would.
    void Reopen() {
        platform::desktop::InstallStores(dir.path());
        // Set after InstallStores, so the recording leaderboard is in place whatever that call
        // registered.
        platform::Services().leaderboard = boards;
    }

    platform::Store& store() { return platform::PrefsStore(); }
    std::filesystem::path file() const { return dir.path() / "prefs.sqlite3"; }

    // Declared first and so destroyed last, after the other members.
    TempDir dir;
    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
    std::shared_ptr<RecordingLeaderboard> boards = std::make_shared<RecordingLeaderboard>();
    std::shared_ptr<MemoryResources> resources = std::make_shared<MemoryResources>();
    std::shared_ptr<platform::Settings> settings = std::make_shared<platform::Settings>();
};

}  // namespace support
