#pragma once
#include <filesystem>

#include "platform/resources.h"

namespace platform::desktop {

// Resources read from a data folder on disk. Names are relative paths; any that would leave the folder
// (absolute, or with "..") read as missing.
class FileResources final : public Resources {
  public:
    explicit FileResources(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::string> ReadText(std::string_view name) override;
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
};

}  // namespace platform::desktop
