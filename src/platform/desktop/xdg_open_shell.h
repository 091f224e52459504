#pragma once
#include <string>

#include "platform/shell.h"

namespace platform::desktop {

// Opens addresses with the desktop's opener: the program is started directly with the address as its
// only argument (never through a command interpreter), with standard input and output on /dev/null, and
// is reaped in the background so that no finished opener lingers.
class XdgOpenShell final : public Shell {
  public:
    explicit XdgOpenShell(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool OpenUrl(std::string_view address) override;

  private:
    std::string program_;
};

}  // namespace platform::desktop
