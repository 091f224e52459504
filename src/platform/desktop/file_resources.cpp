#include "platform/desktop/file_resources.h"

#include <fstream>
#include <sstream>

namespace platform::desktop {

std::optional<std::string> FileResources::ReadText(std::string_view name) {
    std::filesystem::path relative{std::string(name)};
    if (relative.empty() || relative.is_absolute()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    std::ifstream in(root_ / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace platform::desktop
