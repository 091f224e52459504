#include "platform/desktop/file_log.h"

#include <cstdio>
#include <ctime>

namespace platform::desktop {

FileLog::FileLog(const std::filesystem::path& file, bool toStderr, std::uintmax_t maxBytes)
    : file_(file, maxBytes), toStderr_(toStderr) {}

FileLog::~FileLog() = default;

void FileLog::Write(LogLevel level, std::string_view line) {
    std::string text = level == LogLevel::Error ? "error: " : "";
    text.append(line);
    text.push_back('\n');
    if (toStderr_) std::fwrite(text.data(), 1, text.size(), stderr);
    if (!file_.IsOpen()) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::size_t stampLength = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
    file_.Append(std::string(stamp, stampLength) + text);
}

}  // namespace platform::desktop
