#include "platform/desktop/rotating_file.h"

#include <sys/stat.h>

namespace platform::desktop {

RotatingFile::RotatingFile(std::filesystem::path file, std::uintmax_t maxBytes)
    : path_(std::move(file)), maxBytes_(maxBytes) {
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "a");
}

RotatingFile::~RotatingFile() {
    if (file_ != nullptr) std::fclose(file_);
}

void RotatingFile::RotateIfFull(std::size_t adding) {
    struct stat mine {};
    if (fstat(fileno(file_), &mine) != 0 || !S_ISREG(mine.st_mode)) return;
    // A single write larger than the limit still goes into a file of its own, never into an endless
    // round of rotations.
    if (mine.st_size == 0 || static_cast<std::uintmax_t>(mine.st_size) + adding <= maxBytes_) return;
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

bool RotatingFile::Append(std::string_view bytes) {
    if (file_ == nullptr) return false;
    RotateIfFull(bytes.size());
    if (file_ == nullptr) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() && std::fflush(file_) == 0;
}

}  // namespace platform::desktop
