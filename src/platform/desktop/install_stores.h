#pragma once
#include <filesystem>

namespace platform::desktop {

// Installs the player-record services for a profile folder (created when missing): the SQLite store on
// "<profileDir>/prefs.sqlite3", the Nettle primitives and the local leaderboards (in the same file). Install the settings
// first when they come from a file: the protected store reads its salts from them on first use.
void InstallStores(const std::filesystem::path& profileDir);

}  // namespace platform::desktop
