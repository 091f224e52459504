#pragma once
// Plural forms of the game's languages, for whole numbers. A language has a fixed list of forms, and a
// number picks one of them by the language's rule:
//   Vietnamese                       1 form:  every number
//   English, German, Italian, Spanish, Portuguese, Hungarian
//                                    2 forms: 1 | everything else
//   French, Hindi                    2 forms: 0 and 1 | everything else
//   Russian                          3 forms: 1, 21, 31 … | 2–4, 22–24 … | 0, 5–20, 25–30 …
//   Romanian                         3 forms: 1 | 0, 2–19, 101–119 … | 20–100, 120 …
//   Arabic                           6 forms: 0 | 1 | 2 | 3–10, 103–110 … | 11–99, 111–199 … | 100–102 …
// Other names take English's rule.
#include <cstdint>
#include <string_view>

namespace platform {

inline int PluralFormCount(std::string_view language) {
    if (language == "Vietnamese") return 1;
    if (language == "Russian" || language == "Romanian") return 3;
    if (language == "Arabic") return 6;
    return 2;
}

// Which of the language's forms `n` takes, from 0.
inline int PluralForm(std::string_view language, std::int64_t n) {
    // The size of the number, without overflow at the most negative value.
    std::uint64_t a = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    std::uint64_t mod10 = a % 10, mod100 = a % 100;
    if (language == "Vietnamese") return 0;
    if (language == "French" || language == "Hindi") return a <= 1 ? 0 : 1;
    if (language == "Russian") {
        if (mod10 == 1 && mod100 != 11) return 0;
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14)) return 1;
        return 2;
    }
    if (language == "Romanian") {
        if (a == 1) return 0;
        if (a == 0 || (mod100 >= 1 && mod100 <= 19)) return 1;
        return 2;
    }
    if (language == "Arabic") {
        if (a <= 2) return static_cast<int>(a);
        if (mod100 >= 3 && mod100 <= 10) return 3;
        if (mod100 >= 11) return 4;
        return 5;
    }
    return a == 1 ? 0 : 1;
}

}  // namespace platform
