#include "platform/desktop/file_log.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

namespace platform::desktop {

FileLog::FileLog(const std::filesystem::path& file, bool toStderr, std::uintmax_t maxBytes)
    : path_(file), toStderr_(toStderr), maxBytes_(maxBytes) {
    if (!file.empty()) file_ = std::fopen(file.c_str(), "a");
}

FileLog::~FileLog() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileLog::RotateIfFull(std::size_t adding) {
    struct stat mine {};
    if (fstat(fileno(file_), &mine) != 0 || !S_ISREG(mine.st_mode)) return;
    if (static_cast<std::uintmax_t>(mine.st_size) + adding <= maxBytes_) return;
    // Another copy of the game may have moved the file already: then ours is the old one, and only the
    // new file has to be opened.
    struct stat current {};
    bool ours =
        stat(path_.c_str(), &current) == 0 && current.st_ino == mine.st_ino && current.st_dev == mine.st_dev;
    std::fclose(file_);
    if (ours) {
        std::filesystem::path old = path_;
        old += ".1";
        std::rename(path_.c_str(), old.c_str());
    }
    file_ = std::fopen(path_.c_str(), "a");
}

void FileLog::Write(LogLevel level, std::string_view line) {
    std::string text = level == LogLevel::Error ? "error: " : "";
    text.append(line);
    text.push_back('\n');
    if (toStderr_) std::fwrite(text.data(), 1, text.size(), stderr);
    if (file_ == nullptr) return;
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::size_t stampLength = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
    RotateIfFull(stampLength + text.size());
    if (file_ == nullptr) return;
    std::fwrite(stamp, 1, stampLength, file_);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

}  // namespace platform::desktop
