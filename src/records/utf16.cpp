/*
 * Converts text between UTF-8 and UTF-16, and UTF-16 units to and from raw bytes. The functions
 * share no state and can be called in any order. Bad input raises no error: ToUtf16 substitutes a
 * character and carries on, while FromUtf16 joins the surrogate pairs it finds and hands each code
 * point to AppendUtf8.
 */
#include "records/utf16.h"

#include <cstdint>

namespace quiz {

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough room for any input: a byte yields at most one unit, and four-byte sequences yield
    // two.
    out.reserve(utf8.size());
    std::size_t i = 0;
    auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(utf8[at]); };
    // The bounds test comes first, so a sequence cut off at the end fails here instead of reading
    // past the view.
    auto continuation = [&](std::size_t at) { return at < utf8.size() && (byte(at) & 0xC0) == 0x80; };
    while (i < utf8.size()) {
        std::uint8_t lead = byte(i);
        // These defaults stand when no branch accepts the sequence: one U+FFFD, then on by a
        // single byte. A trailing E2 82 therefore gives two U+FFFD.
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead < 0xE0 && continuation(i + 1)) {
            // Leads C0 and C1 are refused because they could only spell values below 0x80. C3 A9
            // gives (3 << 6) | 0x29 = U+00E9.
            cp = (char32_t(lead & 0x1F) << 6) | (byte(i + 1) & 0x3F);
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
            char32_t c =
                (char32_t(lead & 0x0F) << 12) | (char32_t(byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
            if (c >= 0x800) {  // surrogates included: they come back from FromUtf16
                cp = c;
                length = 3;
            }
        } else if (lead >= 0xF0 && lead < 0xF5 && continuation(i + 1) && continuation(i + 2) &&
                   continuation(i + 3)) {
            char32_t c = (char32_t(lead & 0x07) << 18) | (char32_t(byte(i + 1) & 0x3F) << 12) |
                         (char32_t(byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F);
            // Refuses overlong forms and values past Unicode's end: F4 90 80 80 would be 0x110000.
            if (c >= 0x10000 && c <= 0x10FFFF) {
                cp = c;
                length = 4;
            }
        }
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Only a high unit directly followed by a low one is joined; any other surrogate goes on
        // alone as a three-byte sequence.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(cp, out);
    }
    return out;
}

std::string Utf16LeBytes(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (char16_t unit : utf16) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

std::u16string FromUtf16LeBytes(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The casts to unsigned matter: where char is signed, a low byte of 0x80 or more would
        // sign-extend and overwrite the high byte.
        out.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    }
    return out;
}

}  // namespace quiz
