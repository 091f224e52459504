#pragma once
// Hands web pages and mail addresses to the desktop's opener (or the phone's). Only plain web and mail
// addresses are passed on: anything else could make the opener run a local file or read the address as
// one of its own options.
#include <string>
#include <string_view>

namespace platform {

class Shell {
  public:
    virtual ~Shell() = default;
    // Starts opening `address` (already checked); false when the opener could not be started.
    virtual bool OpenUrl(std::string_view address) = 0;
};

// An "http://", "https://" or "mailto:" address with something after the scheme, of printable ASCII
// without spaces.
bool IsOpenableAddress(std::string_view address);

// Keeps `text` one path segment of an address: letters, digits and "-._~" stay, every other byte is %XX.
std::string PercentEncode(std::string_view text);

// Opens `address` through the installed shell. A refused address, or no shell installed, gives one log
// line and false; nothing waits for the page to open.
bool OpenUrl(std::string_view address);

}  // namespace platform
