#pragma once
// Where a player's files live on the desktop.
#include <filesystem>

#include "platform/settings.h"

namespace platform::desktop {

// $XDG_DATA_HOME/quizladder, else ~/.local/share/quizladder.
std::filesystem::path DefaultProfileDir();
// $XDG_CONFIG_HOME/quizladder/settings.json, else ~/.config/quizladder/settings.json.
std::filesystem::path DefaultSettingsFile();
// data/ beside the executable, else the source tree's data folder this binary was built from.
std::filesystem::path DefaultDataDir(const char* argv0);

// Reads a flat JSON object of settings ("store.salt": "…"); a missing file gives none, a bad one
// logs one error line. Strings are taken as they are, numbers and booleans as their JSON text.
void LoadSettingsFile(const std::filesystem::path& file, Settings& settings);

}  // namespace platform::desktop
