/*
 * Reads a named resource below the data folder as one string, with a size cap picked from the
 * name's first folder. A refused name, a missing file and a failed read all reach the caller as an
 * empty result.
 */
#include "platform/desktop/file_resources.h"

#include <array>
#include <utility>

#include "platform/desktop/file_io.h"
#include "platform/log.h"

namespace platform::desktop {

std::uintmax_t FileResources::CapFor(std::string_view name) {
    // Ten times and more what the largest shipped file of each kind holds.
    static constexpr std::array<std::pair<std::string_view, std::uintmax_t>, 6> kCaps = {{
        {"questions/", 4u << 20},
        {"sprites/", 8u << 20},
        {"audio/", 16u << 20},
        {"voices/", 256u << 10},
        {"i18n/", 1u << 20},
        {"screens/", 1u << 20},
    }};
    // The prefixes end in a slash and none begins another, so their order is free: "audio/a" gets
    // 16 MiB, "audio.txt" the 1 MiB below.
    for (auto [folder, cap] : kCaps) {
        if (name.starts_with(folder)) return cap;
    }
    return 1u << 20;
}

std::optional<std::string> FileResources::ReadText(std::string_view name) {
    // Must come before the join: with an absolute right-hand path, operator/ would drop root_
    // altogether.
    if (!IsNameInsideFolder(name)) return std::nullopt;
    FileText file = ReadRegularFile(root_ / std::string(name), CapFor(name));
    if (file.fault != ReadFault::None && file.fault != ReadFault::Missing) {
        LogError("resource " + std::string(name) + " is not read: " + file.why);
    }
    return std::move(file.text);
}

}  // namespace platform::desktop
