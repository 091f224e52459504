#pragma once
// The device's language as a lower-case ISO 639 code ("it"), empty when the device names none.
#include <string>

namespace platform {

// The installed environment's language; empty when none is installed.
std::string SystemLanguageCode();

}  // namespace platform
