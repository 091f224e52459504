#pragma once
// The device's language as a lower-case ISO 639 code ("it"), empty when the device names none.
#include <string>

namespace platform {

// From the desktop locale: LC_ALL, then LC_MESSAGES, then LANG, the first that is set and not empty
// ("it_IT.UTF-8" gives "it"; "C" and "POSIX" give "").
std::string SystemLanguageCode();

}  // namespace platform
