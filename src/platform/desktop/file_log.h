#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/log.h"

namespace platform::desktop {

// Log lines to standard error and, when a file could be opened, appended to the profile's log file. A
// line that would take the file past `maxBytes` first moves it to "<file>.1" (replacing the old one) and
// starts a new file, so the log keeps at most about twice that. Two copies of the game may share the file:
// one that finds the file already moved by the other only opens the new one.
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
    void RotateIfFull(std::size_t adding);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool toStderr_;
    std::uintmax_t maxBytes_;
};

}  // namespace platform::desktop
