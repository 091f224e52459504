#pragma once
#include <string>

#include "platform/shell.h"

namespace platform::desktop {

// Opens addresses with the desktop's opener: the program is started directly with the address as its
// only argument (never through a command interpreter), with standard input and output on /dev/null, and
// is reaped in the background so that no finished opener lingers. A mail address may carry a subject and
// a body and nothing else: a mail program would take "attach=" or a hidden recipient as an order.
class XdgOpenShell final : public Shell {
  public:
    explicit XdgOpenShell(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool OpenUrl(std::string_view address) override;

  private:
    std::string program_;
};

// Whether a "mailto:" address has no parameters but "subject" and "body" (named in any case, or
// percent-encoded). Addresses of other schemes are not mail addresses and give true.
bool HasOnlyMailTextParameters(std::string_view address);

}  // namespace platform::desktop
