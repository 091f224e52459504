/*
 * Resolves a setting on each call: environment variable first, then stored value, then the
 * caller's fallback.
 */
#include "platform/settings.h"

#include "platform/environment.h"
#include "platform/registry.h"

namespace platform {

std::string Settings::Get(std::string_view key, const char* env, std::string_view fallback) const {
    // A null `env` means the setting has no environment override.
    if (env != nullptr) {
        if (auto value = EnvironmentVariable(env)) return *value;
    }
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    return std::string(fallback);
}

std::string Setting(std::string_view key, const char* env, std::string_view fallback) {
    if (auto& settings = Services().settings) return settings->Get(key, env, fallback);
    // An empty Settings still consults the environment, so overrides work here too.
    return Settings{}.Get(key, env, fallback);
}

}  // namespace platform
