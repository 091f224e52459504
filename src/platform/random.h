#pragma once
// The game's random source. R(a, b) gives a <= x < b; F(a, b) gives a <= x <= b.
#include <cstdint>
#include <random>

namespace platform {

class Random {
  public:
    explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
    // Uniform integer in [a, b); a when b <= a.
    int Range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(engine_);
    }
    // Uniform float in [a, b].
    float Range(float a, float b) {
        if (!(b > a)) return a;
        float x = std::uniform_real_distribution<float>(a, b)(engine_);
        return x > b ? b : x;
    }
    void Seed(std::uint64_t seed) { engine_.seed(seed); }

  private:
    std::mt19937_64 engine_;
};

// The installed random source; a process-wide one seeded from the device when none is installed.
Random& Rng();

}  // namespace platform
