#include "platform/desktop/file_log.h"

#include <ctime>
#include <string>

namespace platform::desktop {

FileLog::FileLog(const std::filesystem::path& file, bool toStderr) : toStderr_(toStderr) {
    if (!file.empty()) file_ = std::fopen(file.c_str(), "a");
}

FileLog::~FileLog() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileLog::Write(LogLevel level, std::string_view line) {
    std::string text = level == LogLevel::Error ? "error: " : "";
    text.append(line);
    text.push_back('\n');
    if (toStderr_) std::fputs(text.c_str(), stderr);
    if (file_ != nullptr) {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
        std::fputs(stamp, file_);
        std::fputs(text.c_str(), file_);
        std::fflush(file_);
    }
}

}  // namespace platform::desktop
