#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace platform::desktop {

// A file that is only appended to and never grows past `maxBytes` by much: a write that would take it
// past the limit first moves it to "<file>.1" (replacing the old one) and starts a new file, so it keeps
// at most about twice that. Two copies of the game may share the file: one that finds the file already
// moved by the other only opens the new one. Every write is flushed at once.
class RotatingFile {
  public:
    RotatingFile(std::filesystem::path file, std::uintmax_t maxBytes);
    ~RotatingFile();
    RotatingFile(const RotatingFile&) = delete;
    RotatingFile& operator=(const RotatingFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Appends `bytes` whole, after a rotation when it is due; false when the file is not open or any of
    // it failed to reach the file.
    bool Append(std::string_view bytes);

  private:
    void RotateIfFull(std::size_t adding);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::uintmax_t maxBytes_;
};

}  // namespace platform::desktop
