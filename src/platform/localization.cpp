/*
 * Translates through the installed localization, whose empty result for an unknown phrase is
 * passed on unchanged.
 */
#include "platform/localization.h"

#include "platform/registry.h"

namespace platform {

std::string Translate(std::string_view phrase) {
    if (auto& localization = Services().localization) return localization->Translate(phrase);
    return std::string(phrase);
}

}  // namespace platform
