#include "platform/shell.h"

#include <array>
#include <string>

#include "platform/log.h"
#include "platform/registry.h"

namespace platform {

bool IsOpenableAddress(std::string_view address) {
    constexpr std::array<std::string_view, 3> kSchemes = {"https://", "http://", "mailto:"};
    bool known = false;
    for (auto scheme : kSchemes) {
        if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme) known = true;
    }
    if (!known) return false;
    for (char c : address) {
        if (c <= ' ' || c >= 0x7f) return false;
    }
    return true;
}

bool OpenUrl(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        LogError("open: refused address '" + std::string(address.substr(0, 200)) + "'");
        return false;
    }
    auto& shell = Services().shell;
    if (!shell) {
        LogInfo("open: no opener here for " + std::string(address));
        return false;
    }
    return shell->OpenUrl(address);
}

}  // namespace platform
