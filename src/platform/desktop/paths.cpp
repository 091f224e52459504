/*
 * Works out the player's folders from environment variables and the data folder from the place of
 * the running executable, creating nothing on disk.
 */
#include "platform/desktop/paths.h"

#include <cstdlib>
#include <system_error>

#ifndef QL_SOURCE_DATA_DIR
#define QL_SOURCE_DATA_DIR ""
#endif

namespace platform::desktop {
namespace {
std::filesystem::path XdgDir(const char* variable, const char* fallbackBelowHome) {
    // Only an absolute path counts; an unset, empty or relative value falls through to the folder
    // below HOME.
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "/tmp") / fallbackBelowHome;
}
}  // namespace

std::filesystem::path DefaultProfileDir() {
    return XdgDir("XDG_DATA_HOME", ".local/share") / "quizladder";
}

std::filesystem::path DefaultSettingsFile() {
    return XdgDir("XDG_CONFIG_HOME", ".config") / "quizladder" / "settings.json";
}

std::filesystem::path DefaultDataDir(const char* argv0) {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, argv[0] is resolved against the current directory; a null argv0
    // leaves the error set, which skips both lookups and returns the built-in folder.
    if (error && argv0 != nullptr) exe = std::filesystem::absolute(argv0, error);
    if (!error) {
        auto beside = exe.parent_path() / "data";
        if (std::filesystem::is_directory(beside / "questions", error)) return beside;
        // Installed: bin/quizladder and share/quizladder/.
        auto installed = exe.parent_path().parent_path() / "share" / "quizladder";
        if (std::filesystem::is_directory(installed / "questions", error)) return installed;
    }
    return QL_SOURCE_DATA_DIR;
}

}  // namespace platform::desktop
