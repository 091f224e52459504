#include "platform/desktop/file_log.h"

#include <cstdio>
#include <ctime>

#include "platform/clock.h"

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
    // Wall time, not the device clock: a log line says when it was written, even in a scripted run.
    file_.Append(UtcText(std::time(nullptr)) + ' ' + text);
}

}  // namespace platform::desktop
