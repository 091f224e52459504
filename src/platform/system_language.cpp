/*
 * Asks the installed environment for the language on each call; nothing is cached here.
 */
#include "platform/system_language.h"

#include "platform/environment.h"
#include "platform/registry.h"

namespace platform {

std::string SystemLanguageCode() {
    auto& environment = Services().environment;
    return environment ? environment->LanguageCode() : std::string();
}

}  // namespace platform
