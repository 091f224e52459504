#pragma once
// UTF-8 ⇄ UTF-16 for the protected store, which enciphers and scrambles UTF-16 code units. The way back
// keeps lone surrogates (as three-byte sequences), so a scrambled text survives a round trip through a
// UTF-8 string; malformed UTF-8 input becomes U+FFFD.
#include <string>
#include <string_view>

namespace quiz {

std::u16string ToUtf16(std::string_view utf8);
// Appends one code point as UTF-8.
void AppendUtf8(char32_t cp, std::string& out);
std::string FromUtf16(std::u16string_view utf16);

// The code units as little-endian bytes, without a byte-order mark, and back (an odd last byte is dropped).
std::string Utf16LeBytes(std::u16string_view utf16);
std::u16string FromUtf16LeBytes(std::string_view bytes);

}  // namespace quiz
