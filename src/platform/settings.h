#pragma once
// Settings: server addresses, ids, keys and salts. Each has a compiled-in default, may be set in the
// settings file, and may be overridden by a variable of the installed environment. Values are never
// logged.
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Settings {
  public:
    // A value from the settings file (the desktop loader calls this).
    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    // The environment's variable `env` when set, else the file's value, else `fallback`.
    std::string Get(std::string_view key, const char* env, std::string_view fallback) const;

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

// The installed settings, or defaults only when none are installed.
std::string Setting(std::string_view key, const char* env, std::string_view fallback);

}  // namespace platform
