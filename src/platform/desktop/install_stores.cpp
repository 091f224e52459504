#include "platform/desktop/install_stores.h"

#include <memory>
#include <system_error>

#include "platform/desktop/local_leaderboard.h"
#include "platform/desktop/nettle_crypto.h"
#include "platform/desktop/sqlite_store.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace platform::desktop {

void InstallStores(const std::filesystem::path& profileDir) {
    std::error_code error;
    std::filesystem::create_directories(profileDir, error);
    if (error) LogError("profile folder " + profileDir.string() + " cannot be created: " + error.message());
    auto& services = Services();
    // Close the old file before opening the new one, so a reinstall on the same profile finds it free.
    services.store.reset();
    services.store = std::make_shared<SqliteStore>(profileDir / "prefs.sqlite3");
    services.crypto = std::make_shared<NettleCrypto>();
    services.leaderboard = std::make_shared<LocalLeaderboard>(profileDir / "prefs.sqlite3");
}

}  // namespace platform::desktop
