#pragma once
// Packaged text resources: files below the game's data folder, named by their path relative to it
// ("questions/English/Questions_1.txt", "i18n/English.json").
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Resources {
  public:
    virtual ~Resources() = default;
    // The whole file, or none when it is missing or unreadable.
    virtual std::optional<std::string> ReadText(std::string_view name) = 0;
};

// Reads through the installed resources; none when there are none.
std::optional<std::string> ReadResource(std::string_view name);

}  // namespace platform
