/*
 * Fills the placeholders in one pass from left to right; inserted text is not scanned again, so a
 * "{0}" inside the value stays.
 */
#include "records/phrase_format.h"

namespace quiz {

std::string FormatPhrase(std::string_view format, std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        if (format.substr(i, 3) == "{0}") {
            out.append(value);
            i += 3;
        } else {
            out.push_back(format[i++]);
        }
    }
    return out;
}

}  // namespace quiz
