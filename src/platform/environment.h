#pragma once
// What the device tells about itself: its variables (settings may be overridden by them) and its language.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Environment {
  public:
    virtual ~Environment() = default;
    // The variable's value; none when it is not set.
    virtual std::optional<std::string> Variable(std::string_view name) const = 0;
    // The device's language as a lower-case ISO 639 code ("it"), empty when the device names none.
    virtual std::string LanguageCode() const = 0;
};

// Through the installed environment; with none installed no variable is set and no language named.
std::optional<std::string> EnvironmentVariable(std::string_view name);

}  // namespace platform
