/*
 * Reads single variables from the process environment and reduces the desktop locale to a
 * lower-case language code.
 */
#include "platform/desktop/process_environment.h"

#include <cctype>
#include <cstdlib>

namespace platform::desktop {

std::optional<std::string> ProcessEnvironment::Variable(std::string_view name) const {
    // The copy into a string supplies the terminating NUL that getenv needs and a string_view does
    // not promise.
    if (const char* value = std::getenv(std::string(name).c_str())) return std::string(value);
    return std::nullopt;
}

std::string ProcessEnvironment::LanguageCode() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0') continue;
        std::string_view locale = value;
        locale = locale.substr(0, locale.find_first_of("_.@"));
        // Tested after the cut, so "C.UTF-8" counts as "C" too.
        if (locale == "C" || locale == "POSIX") return "";
        std::string code;
        for (char c : locale) code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        return code;
    }
    return "";
}

}  // namespace platform::desktop
