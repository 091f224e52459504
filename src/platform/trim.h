#pragma once
// Cuts ASCII white space (space, tab, carriage return, line feed, vertical tab, form feed) from both ends:
// the lines of data files, mappings and scripts.
#include <cstddef>
#include <string_view>

namespace platform {

constexpr std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace platform
