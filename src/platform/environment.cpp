/*
 * Forwards variable lookups to the registry's environment, fetched anew on each call.
 */
#include "platform/environment.h"

#include "platform/registry.h"

namespace platform {

std::optional<std::string> EnvironmentVariable(std::string_view name) {
    auto& environment = Services().environment;
    if (!environment) return std::nullopt;
    return environment->Variable(name);
}

}  // namespace platform
