#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/desktop/rotating_file.h"
#include "platform/log.h"

namespace platform::desktop {

// Log lines to standard error and, when a file could be opened, appended to the profile's log file, each
// stamped with its UTC time. The file rotates at `maxBytes` (RotatingFile).
class FileLog final : public Log {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 5u << 20;

    explicit FileLog(const std::filesystem::path& file, bool toStderr = true,
                     std::uintmax_t maxBytes = kDefaultMaxBytes);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;
    void Write(LogLevel level, std::string_view line) override;

  private:
    RotatingFile file_;
    bool toStderr_;
};

}  // namespace platform::desktop
