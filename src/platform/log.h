#pragma once
// Plain text log lines at two levels. Nothing but these lines is logged; secrets never are.
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Error };

class Log {
  public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Write through the installed log; with none installed the line goes to standard error. Every line is
// escaped first (EscapeLogText), so that no text from outside can end a line or start a forged one.
void LogInfo(std::string_view line);
void LogError(std::string_view line);

// The text on one line: a backslash becomes "\\", a line feed "\n", a carriage return "\r", a tab "\t",
// and every other control character (NUL included) "\xHH". Other bytes pass unchanged.
std::string EscapeLogText(std::string_view text);

}  // namespace platform
