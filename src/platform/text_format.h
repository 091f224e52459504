#pragma once
// Fills the numbered placeholders of a translated format text: "{0}" takes the first argument, "{1}" the
// second. "{{" and "}}" stand for single braces. A placeholder without an argument, or one that is not a
// plain number, stays as written, so a faulty translation shows its fault instead of losing text.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

inline std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            std::size_t close = format.find('}', i + 1);
            std::string_view digits =
                close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
            bool number = !digits.empty() && digits.size() <= 3;
            std::size_t index = 0;
            for (char d : digits) {
                if (d < '0' || d > '9') number = false;
                index = index * 10 + static_cast<std::size_t>(d - '0');
            }
            if (number && index < args.size()) {
                out += *(args.begin() + index);
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace platform
