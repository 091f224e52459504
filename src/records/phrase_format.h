#pragma once
#include <string>
#include <string_view>

namespace quiz {

// A translated phrase used as a format: every "{0}" receives `value`.
std::string FormatPhrase(std::string_view format, std::string_view value);

}  // namespace quiz
