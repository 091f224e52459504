#pragma once
#include <cstdio>
#include <filesystem>

#include "platform/log.h"

namespace platform::desktop {

// Log lines to standard error and, when a file could be opened, appended to the profile's log file.
class FileLog final : public Log {
  public:
    explicit FileLog(const std::filesystem::path& file, bool toStderr = true);
    ~FileLog() override;
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;
    void Write(LogLevel level, std::string_view line) override;

  private:
    std::FILE* file_ = nullptr;
    bool toStderr_;
};

}  // namespace platform::desktop
