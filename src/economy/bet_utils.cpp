/*
 * Keeps the index of the chosen stake in the protected store and changes the case of UTF-8 text.
 * Both text functions walk the input the same way: Decode takes one code point, MapCase maps it,
 * and the result is encoded again, while malformed bytes are copied unchanged.
 */
#include "economy/bet_utils.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "records/const.h"
#include "records/protected_prefs.h"
#include "records/utf16.h"

namespace quiz {
namespace {
constexpr const char* kBetIndexKey = "bet_index";

// --- UTF-8, one code point at a time; a malformed byte stands for itself ---

struct Decoded {
    char32_t cp;
    std::size_t length;
    bool valid;
};

// `i` must lie inside `s`. The length is at least 1 even for a bad byte, so a caller that adds it
// always moves forward.
Decoded Decode(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The leading bits give the length; 0 marks a byte that cannot start a character, such as a
    // stray continuation byte.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return {b, 1, false};
    if (n == 1) return {b, 1, true};
    // The mask keeps the lead byte's payload. For C6 A0 it is 0x1F, which leaves 6; shifted by six
    // and joined with 0x20 that makes 0x1A0, Ơ.
    char32_t cp = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {b, 1, false};
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return {cp, n, true};
}

// Case pairs of the scripts the game's languages write in: to upper case when `toUpper`, else to lower
// case; anything else comes back unchanged.
char32_t MapCase(char32_t c, bool toUpper) {
    // Alternating pairs from `first` (an upper-case letter) to `last`: upper, lower, upper, lower, ...
    auto pairs = [&](char32_t first, char32_t last) -> char32_t {
        // 0 means "not in this range", so the caller tries the next one. A letter already in the
        // wanted case returns itself, which ends the search.
        if (c < first || c > last) return 0;
        bool isUpper = (c - first) % 2 == 0;
        if (toUpper) return isUpper ? c : c - 1;
        return isUpper ? c + 1 : c;
    };
    // A block of upper-case letters and its lower-case block `offset` further on.
    auto block = [&](char32_t upperFirst, char32_t upperLast, char32_t offset) -> char32_t {
        if (toUpper && c >= upperFirst + offset && c <= upperLast + offset) return c - offset;
        if (!toUpper && c >= upperFirst && c <= upperLast) return c + offset;
        return 0;
    };
    if (c < 0x80) {
        if (toUpper && c >= 'a' && c <= 'z') return c - 32;
        if (!toUpper && c >= 'A' && c <= 'Z') return c + 32;
        return c;
    }
    // Must come before the blocks: × lies inside the range from 0xC0 to 0xDE and would turn into
    // ÷, 0x20 further on.
    if (c == 0xD7 || c == 0xF7 || c == 0x3A2 || c == 0x3C2) return c;  // × ÷, and the final sigma
    if (toUpper && c == 0xFF) return 0x178;
    if (!toUpper && c == 0x178) return 0xFF;
    // Each range must start on an upper-case letter, because the distance from its start decides
    // the case. Hence the break at 0x138, after which capitals fall on odd codes.
    for (auto [first, last] : {std::pair<char32_t, char32_t>{0x100, 0x137},
                               {0x139, 0x148},
                               {0x14A, 0x177},
                               {0x179, 0x17E},
                               {0x1A0, 0x1A1},  // Ơ ơ
                               {0x1AF, 0x1B0},  // Ư ư
                               {0x218, 0x21B},  // Ș ș Ț ț
                               {0x1E00, 0x1E95},
                               {0x1EA0, 0x1EFF}}) {
        if (char32_t m = pairs(first, last)) return m;
    }
    if (char32_t m = block(0xC0, 0xDE, 0x20)) return m;
    if (char32_t m = block(0x391, 0x3A9, 0x20)) return m;
    if (char32_t m = block(0x410, 0x42F, 0x20)) return m;
    if (char32_t m = block(0x400, 0x40F, 0x50)) return m;
    return c;
}

bool IsLower(char32_t c) {
    // A letter without an upper-case partner in the tables, such as ß, does not count as lower
    // case.
    return MapCase(c, true) != c;
}
}  // namespace

void BetUtils::SetBetIndex(int index) {
    // Stored unchecked; the range is tested on reading, which also covers a stored value that was
    // damaged.
    CProtectedPrefs::SetInt(kBetIndexKey, index);
}

int BetUtils::GetBetIndex() {
    int index = CProtectedPrefs::GetInt(kBetIndexKey, 0);
    return index >= 0 && index < static_cast<int>(Const::BETS.size()) ? index : 0;
}

int BetUtils::GetCurrentBet() {
    return Const::BETS[static_cast<std::size_t>(GetBetIndex())];
}

std::string BetUtils::UppercaseWords(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = Decode(text, i);
        if (d.valid && wordStart && IsLower(d.cp)) {
            AppendUtf8(MapCase(d.cp, true), out);
        } else {
            out.append(text.substr(i, d.length));
        }
        // Only a plain space opens a word, so "new-york city" becomes "New-york City".
        wordStart = d.valid && d.cp == U' ';
        i += d.length;
    }
    return out;
}

std::string BetUtils::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        Decoded d = Decode(text, i);
        if (d.valid) {
            // A capital sigma becomes the ordinary σ even at the end of a word, since each letter
            // is mapped without regard to its neighbours.
            AppendUtf8(MapCase(d.cp, false), out);
        } else {
            out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
    return out;
}

}  // namespace quiz
