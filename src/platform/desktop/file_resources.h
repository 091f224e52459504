#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/resources.h"

namespace platform::desktop {

// Resources read from a data folder on disk. Names are relative paths; any that would leave the folder
// (absolute, or with "..") read as missing. Only regular files are read, each kind up to its cap
// (CapFor); anything else reads as missing, with one log line saying why.
class FileResources final : public Resources {
  public:
    explicit FileResources(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> ReadText(std::string_view name) override;
    const std::filesystem::path& root() const { return root_; }

    // The largest file of a kind, by the name's first folder: questions 4 MiB, pictures ("sprites/")
    // 8 MiB, sound clips and music ("audio/") 16 MiB, voice catalogues 256 KiB, phrases ("i18n/"), screen
    // data ("screens/") and anything else 1 MiB.
    static std::uintmax_t CapFor(std::string_view name);

  private:
    std::filesystem::path root_;
};

}  // namespace platform::desktop
