#pragma once
// Seconds kept exactly in tenths, so that a countdown stepping by 0.1 reaches exactly 0 and changes its
// whole-second number exactly on the second. Arithmetic saturates instead of overflowing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace quiz {

class Tenths {
  public:
    constexpr Tenths() = default;
    static constexpr Tenths Seconds(std::int64_t seconds) { return FromTenths(seconds * 10); }
    static constexpr Tenths FromTenths(std::int64_t tenths) {
        Tenths t;
        t.tenths_ = static_cast<int>(std::clamp<std::int64_t>(tenths, kMin, kMax));
        return t;
    }
    // Seconds truncated toward zero to whole tenths (3.49 gives 3.4); far values saturate.
    static Tenths FromSeconds(double seconds) {
        double t = seconds * 10;
        if (!(t == t)) return {};
        t = std::clamp(t, static_cast<double>(kMin), static_cast<double>(kMax));
        return FromTenths(static_cast<std::int64_t>(t));
    }

    constexpr int tenths() const { return tenths_; }
    constexpr bool IsWhole() const { return tenths_ % 10 == 0; }
    // Whole seconds, truncated toward zero.
    constexpr int WholeSeconds() const { return tenths_ / 10; }
    constexpr double ToSeconds() const { return tenths_ / 10.0; }
    std::string ToString() const {
        std::string whole = std::to_string(WholeSeconds());
        if (IsWhole()) return whole;
        if (tenths_ < 0 && WholeSeconds() == 0) whole = "-0";
        return whole + "." + std::to_string(std::abs(tenths_ % 10));
    }

    friend constexpr Tenths operator+(Tenths a, Tenths b) {
        return FromTenths(std::int64_t{a.tenths_} + b.tenths_);
    }
    friend constexpr Tenths operator-(Tenths a, Tenths b) {
        return FromTenths(std::int64_t{a.tenths_} - b.tenths_);
    }
    Tenths& operator+=(Tenths other) { return *this = *this + other; }
    Tenths& operator-=(Tenths other) { return *this = *this - other; }
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=>.
    friend constexpr auto operator<=>(Tenths, Tenths) = default;

  private:
    static constexpr std::int64_t kMax = std::numeric_limits<int>::max() / 2;
    static constexpr std::int64_t kMin = -kMax;
    int tenths_ = 0;
};

}  // namespace quiz
