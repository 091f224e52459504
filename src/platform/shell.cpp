/*
 * Checks addresses before handing them to the installed shell, and encodes text for use inside
 * them. OpenUrl runs IsOpenableAddress first, so a refused address is logged as an error even with
 * no shell installed.
 */
#include "platform/shell.h"

#include <array>
#include <cstdio>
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
        // Bytes from 0x80 up fail either way: as negative values where char is signed, else by the
        // second test.
        if (c <= ' ' || c >= 0x7f) return false;
    }
    return true;
}

std::string PercentEncode(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            // Room for '%', two hex digits and the terminating NUL; "é" in UTF-8 becomes "%C3%A9".
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    return out;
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
