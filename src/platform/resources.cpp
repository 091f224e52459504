/*
 * Reads through the installed resources, so no installed service and an unreadable file look alike
 * to the caller.
 */
#include "platform/resources.h"

#include "platform/registry.h"

namespace platform {

std::optional<std::string> ReadResource(std::string_view name) {
    auto& resources = Services().resources;
    if (!resources) return std::nullopt;
    return resources->ReadText(name);
}

}  // namespace platform
