/*
 * Every operation is constexpr and returns a new value, leaving its operands alone. Equality
 * compares members exactly, with no tolerance. Nothing checks ranges, so callers keep channels and
 * alpha within bounds.
 */
#pragma once
// Small value types of the framework: points, colours and rectangles in logical pixels (y grows down).
#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

// RGBA with each channel in [0, 1].
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    // From 0xRRGGBB and an alpha in [0, 1].
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
        // The masks drop all but the low 24 bits: 0xC8C8C8 gives 200 / 255, about 0.78, in each
        // colour channel.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color White(float alpha = 1) { return {1, 1, 1, alpha}; }
    static constexpr Color Black(float alpha = 1) { return {0, 0, 0, alpha}; }
    // `t` is not clamped: outside [0, 1] the result runs past `from` or `to`.
    static constexpr Color Lerp(Color from, Color to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    friend constexpr bool operator==(Color, Color) = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the border of two adjoining rectangles hits one of them.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr Rect Intersect(Rect o) const {
        float left = std::max(x, o.x), top = std::max(y, o.y);
        float right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
        // Without overlap the size becomes zero instead of negative: spans 0..10 and 20..30 give
        // left 20, right 10 and width 0, which contains no point.
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// Compares greater than every finite double.
inline constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace engine
