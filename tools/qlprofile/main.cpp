// qlprofile [--profile DIR]: "integrity ok" (or SQLite's complaint) and then one line per key,
// "key<TAB>type<TAB>value", with the enciphered values shown as the numbers they hold, or "unreadable"
// when the salts in force (settings file and environment, as the game reads them) cannot read them.
// The file is opened read-only; exit status 0 when it is sound, 1 when not, 2 when it cannot be opened.
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "platform/desktop/nettle_crypto.h"
#include "platform/desktop/paths.h"
#include "platform/desktop/process_environment.h"
#include "platform/desktop/settings_file.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "records/prefs.h"
#include "records/protected_prefs.h"

namespace {

std::string Column(sqlite3_stmt* row, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                           : "NULL";
}

}  // namespace

int main(int argc, char** argv) try {
    CLI::App cli{"Prints a Quiz Ladder profile, enciphered values read, after an integrity check.",
                 "qlprofile"};
    std::string folder;
    cli.add_option("--profile", folder, "Folder of the profile (default: $XDG_DATA_HOME/quizladder)");
    CLI11_PARSE(cli, argc, argv);
    std::filesystem::path file =
        (folder.empty() ? platform::desktop::DefaultProfileDir() : std::filesystem::path(folder)) /
        "prefs.sqlite3";

    sqlite3* db = nullptr;
    std::string verdict;
    // Read-only first; a profile left by a copy that was killed has a write-ahead log to recover, which
    // takes write access: the check then opens it as the game does on its next start.
    for (int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READWRITE}) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::cerr << "qlprofile: cannot open " << file << ": " << sqlite3_errmsg(db) << "\n";
            sqlite3_close(db);
            return 2;
        }
        sqlite3_busy_timeout(db, 5000);
        verdict.clear();
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                auto& text = *static_cast<std::string*>(out);
                text += (text.empty() ? "" : "; ") + std::string(values[0] != nullptr ? values[0] : "NULL");
                return 0;
            },
            &verdict, nullptr);
        if (!verdict.empty() || sqlite3_extended_errcode(db) != SQLITE_READONLY_RECOVERY) break;
    }
    if (verdict.empty()) verdict = sqlite3_errmsg(db);
    std::cout << "integrity " << verdict << "\n";

    // The rows go into a store of their own, so the game's own code reads the enciphered ones.
    auto store = std::make_shared<platform::MemoryStore>();
    std::vector<std::pair<std::string, std::string>> lines;
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &rows, nullptr);
    while (rows != nullptr && sqlite3_step(rows) == SQLITE_ROW) {
        std::string key = Column(rows, 0), type = Column(rows, 1), value = Column(rows, 2);
        if (type == "string") store->SetString(key, value);
        lines.emplace_back(key, type + "\t" + value);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);

    auto& services = platform::Services();
    services.environment = std::make_shared<platform::desktop::ProcessEnvironment>();
    auto settings = std::make_shared<platform::Settings>();
    platform::desktop::LoadSettingsFile(platform::desktop::DefaultSettingsFile(), *settings);
    services.settings = settings;
    services.crypto = std::make_shared<platform::desktop::NettleCrypto>();
    services.store = store;
    for (auto& [key, text] : lines) {
        const auto& keys = quiz::Prefs::ENCIPHERED_KEYS;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            quiz::ScopedCipher cipher;
            if (!quiz::Prefs::EncipheredReadable(key)) {
                text = "enciphered\tunreadable";
            } else if (key == "average_questions_reached") {
                text = "enciphered\t" + quiz::FloatText(quiz::CProtectedPrefs::GetFloat(key, 0));
            } else {
                text = "enciphered\t" + std::to_string(quiz::CProtectedPrefs::GetInt(key, 0));
            }
        }
        std::cout << key << "\t" << text << "\n";
    }
    platform::ResetServices();
    return verdict == "ok" ? 0 : 1;
} catch (const std::exception& error) {
    std::cerr << "qlprofile: " << error.what() << "\n";
    return 2;
}
