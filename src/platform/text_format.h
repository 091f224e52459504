#pragma once
// Fills the numbered placeholders of a translated format text: "{0}" takes the first argument, "{1}" the
// second. "{{" and "}}" stand for single braces. A placeholder without an argument, or one that is not a
// plain number, stays as written, so a faulty translation shows its fault instead of losing text.
//
// "{0:coin|coins}" shows one of its forms, chosen by the whole number in the first argument and the
// plural rule of `language` (plural.h gives each language's forms in order): "{0} {0:coin|coins}" reads
// "1 coin", "12 coins". A "#" in a form stands for the number, for languages that write the number
// inside some forms only ("{0:# coin|one coin}"). An argument that is not a whole number takes the last
// form, and so does a form the text leaves out.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plural.h"

namespace platform {

inline std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args,
                              std::string_view language = "English") {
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
            std::string_view inside =
                close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
            std::size_t colon = inside.find(':');
            std::string_view digits = inside.substr(0, colon);
            bool number = !digits.empty() && digits.size() <= 3;
            std::size_t index = 0;
            for (char d : digits) {
                if (d < '0' || d > '9') number = false;
                index = index * 10 + static_cast<std::size_t>(d - '0');
            }
            if (number && index < args.size()) {
                std::string_view arg = *(args.begin() + index);
                if (colon == std::string_view::npos) {
                    out += arg;
                } else {
                    std::string_view forms = inside.substr(colon + 1);
                    std::int64_t n = 0;
                    auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
                    bool whole = error == std::errc() && end == arg.data() + arg.size();
                    int wanted = whole ? PluralForm(language, n) : PluralFormCount(language) - 1;
                    for (int k = 0; k < wanted; ++k) {
                        std::size_t bar = forms.find('|');
                        if (bar == std::string_view::npos) break;
                        forms.remove_prefix(bar + 1);
                    }
                    for (char f : forms.substr(0, forms.find('|'))) {
                        if (f == '#') {
                            out += arg;
                        } else {
                            out += f;
                        }
                    }
                }
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// One placeholder of a format text, as FormatText reads it.
struct Placeholder {
    std::size_t index = 0;
    // The number of forms of a plural choice ("{0:coin|coins}" has 2); 0 for a plain "{0}".
    int forms = 0;
    bool operator==(const Placeholder&) const = default;
};

// The placeholders of `format` in order; escaped braces and text that is no placeholder are left out.
inline std::vector<Placeholder> Placeholders(std::string_view format) {
    std::vector<Placeholder> out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            ++i;
            continue;
        }
        if (c != '{') continue;
        std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) break;
        std::string_view inside = format.substr(i + 1, close - i - 1);
        std::size_t colon = inside.find(':');
        std::string_view digits = inside.substr(0, colon);
        if (digits.empty() || digits.size() > 3 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        Placeholder p;
        std::from_chars(digits.data(), digits.data() + digits.size(), p.index);
        if (colon != std::string_view::npos) {
            p.forms = 1;
            for (char f : inside.substr(colon + 1)) p.forms += f == '|' ? 1 : 0;
        }
        out.push_back(p);
        i = close;
    }
    return out;
}

}  // namespace platform
