#pragma once
// The settings file: one flat JSON object whose values are texts, numbers or booleans
// ({"store.salt": "…", "config.versionAPI": "v2"}). Anything else is refused whole, with one log line,
// and the defaults are used.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings.h"

namespace platform::desktop {

inline constexpr std::uintmax_t kSettingsFileMaxBytes = 64u << 10;

// The settings in `text`: strings as they are, numbers and booleans as their JSON text; a null leaves
// the key unset. None when the text is not such an object; then `why` says what is wrong.
std::optional<std::map<std::string, std::string>> ParseSettingsText(std::string_view text, std::string* why);

// Reads the file into `settings`. A missing file gives none quietly; a file that is not a regular file,
// is larger than kSettingsFileMaxBytes or is not a flat object gives one error line and sets nothing.
void LoadSettingsFile(const std::filesystem::path& file, Settings& settings);

}  // namespace platform::desktop
