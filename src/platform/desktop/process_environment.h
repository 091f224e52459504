#pragma once
#include "platform/environment.h"

namespace platform::desktop {

// The process environment. The language comes from the desktop locale: LC_ALL, then LC_MESSAGES, then
// LANG, the first that is set and not empty ("it_IT.UTF-8" gives "it"; "C" and "POSIX" give "").
class ProcessEnvironment final : public Environment {
  public:
    std::optional<std::string> Variable(std::string_view name) const override;
    std::string LanguageCode() const override;
};

}  // namespace platform::desktop
