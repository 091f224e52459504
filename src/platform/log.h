#pragma once
// Plain text log lines at two levels. Nothing but these lines is logged; secrets never are.
#include <string_view>

namespace platform {

enum class LogLevel { Info, Error };

class Log {
  public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Write through the installed log; with none installed the line goes to standard error.
void LogInfo(std::string_view line);
void LogError(std::string_view line);

}  // namespace platform
