#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace quiz {

// Counters grow by whole games and coins; a hand-edited store near the limit must not wrap around.
inline int SaturatingAdd(int a, int b) {
    std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace quiz
