#pragma once
// Where a player's files live on the desktop.
#include <filesystem>

namespace platform::desktop {

// $XDG_DATA_HOME/quizladder, else ~/.local/share/quizladder.
std::filesystem::path DefaultProfileDir();
// $XDG_CONFIG_HOME/quizladder/settings.json, else ~/.config/quizladder/settings.json.
std::filesystem::path DefaultSettingsFile();
// data/ beside the executable, else the source tree's data folder this binary was built from.
std::filesystem::path DefaultDataDir(const char* argv0);

}  // namespace platform::desktop
