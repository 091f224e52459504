#pragma once
// Counters, balances and experience stop at the ends of int instead of wrapping around: a store edited by
// hand near the limit must not turn a credit into a debt.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace platform {

constexpr int SaturateToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

constexpr int SaturatingAdd(int a, int b) {
    return SaturateToInt(std::int64_t{a} + b);
}

constexpr int SaturatingSub(int a, int b) {
    return SaturateToInt(std::int64_t{a} - b);
}

}  // namespace platform
