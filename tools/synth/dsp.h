/*
 * Supplies the signal maths for rendering and mixing, one sample per call. `Oscillator`, `Noise`,
 * `Biquad` and `Reverb` carry state from one sample to the next, so each sounding voice needs its
 * own objects and must step them once per sample in time order. `Adsr` holds only settings and can
 * be asked about any moment. Frequencies are turned into steps per sample through `kRate`, so the
 * results hold only for buffers played at that rate. Finished mono values are summed into the two
 * channels of a `Stereo`.
 */
#pragma once
// The building blocks of the clip synthesiser: oscillators, envelopes, filters and a small reverb, all
// deterministic (a seeded noise source, no clock, no threads), on float samples at kRate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace synth {

inline constexpr int kRate = 44100;
inline constexpr double kTau = 2 * std::numbers::pi;

// Frequency of a MIDI note number (69 = A 440 Hz).
inline double Hz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

// xorshift64*: the same noise on every machine.
class Noise {
  public:
    // The added constant keeps seed 0 from giving state 0, which the shifts in `Next` could never
    // leave.
    explicit Noise(std::uint64_t seed) : state_(seed * 2654435761u + 88172645463325252ull) {}
    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        std::uint64_t bits = state_ * 2685821657736338717ull;
        // Dropping 11 bits leaves 53, which a double holds exactly; dividing by 2^52 gives 0 up to
        // just under 2.
        return static_cast<double>(bits >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }
    // Uniform in [a, b).
    double Range(double a, double b) { return a + (b - a) * (Next() + 1) / 2; }

  private:
    std::uint64_t state_;
};

// Band-limited saw and square (polyBLEP), so high notes do not alias into hiss.
inline double PolyBlep(double t, double dt) {
    // `t` is the phase in [0, 1) and `dt` the phase step per sample. The result climbs from -1 to
    // 0 in the step after the jump and from 0 to 1 in the step before it. At t = 0 the saw is
    // therefore -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

class Oscillator {
  public:
    enum class Shape { Sine, Saw, Square, Triangle };
    explicit Oscillator(Shape shape, double phase = 0) : shape_(shape), phase_(phase) {}
    double Next(double hz) {
        double dt = hz / kRate;
        double t = phase_;
        double v = 0;
        switch (shape_) {
            case Shape::Sine:
                v = std::sin(kTau * t);
                break;
            case Shape::Saw:
                v = 2 * t - 1 - PolyBlep(t, dt);
                break;
            case Shape::Square:
                // A square jumps twice per cycle, so the falling edge at 0.5 gets its own
                // correction, with the phase shifted by half a cycle.
                v = (t < 0.5 ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(std::fmod(t + 0.5, 1.0), dt);
                break;
            case Shape::Triangle:
                v = 1 - 4 * std::fabs(t - 0.5);
                break;
        }
        // The phase is accumulated, not computed from time, so `hz` may change at every call
        // without a jump in the wave.
        phase_ += dt;
        phase_ -= std::floor(phase_);
        return v;
    }

  private:
    Shape shape_;
    double phase_;
};

// Attack, decay to sustain, release after `hold` seconds; linear attack, exponential-like decays.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.2;
    double At(double t, double hold) const {
        auto held = [&](double u) {
            if (u < attack) return u / attack;
            double d = (u - attack) / std::max(decay, 1e-6);
            // exp(-4.6) is about 0.01, so after `decay` seconds only 1% of the way down to
            // `sustain` is left.
            return sustain + (1 - sustain) * std::exp(-4.6 * d);
        };
        if (t < hold) return held(t);
        double r = (t - hold) / std::max(release, 1e-6);
        if (r >= 1) return 0.0;
        // Release starts from the level reached at `hold`: with a 0.6 s attack and a 0.3 s hold
        // that is 0.5. The factor (1 - r) brings it to exactly zero at the end.
        return held(hold) * std::exp(-4.6 * r) * (1 - r);
    }
    double Length(double hold) const { return hold + release; }
};

// RBJ biquad: low-pass, high-pass and band-pass.
class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    Biquad(Kind kind, double hz, double q) : kind_(kind) { Set(hz, q); }
    void Set(double hz, double q) {
        // The upper limit, 19845 Hz, stays below half the sample rate, so callers may sweep the
        // cutoff freely. Only coefficients change here; the sample history survives, so the filter
        // can be retuned in mid-note.
        hz = std::clamp(hz, 20.0, kRate * 0.45);
        double w = kTau * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind_) {
            case Kind::LowPass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case Kind::HighPass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case Kind::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
        }
        double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }
    double Next(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

  private:
    Kind kind_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A stereo buffer.
struct Stereo {
    std::vector<double> l, r;
    explicit Stereo(std::size_t frames = 0) : l(frames), r(frames) {}
    std::size_t size() const { return l.size(); }
    // Adds a mono sample at `pan` (-1 left … 1 right, equal power).
    void Add(std::size_t i, double v, double pan) {
        // The pan maps to an angle from 0 to a quarter turn: centre gives 0.707 on both sides,
        // hard left 1 and 0.
        double a = (pan + 1) * std::numbers::pi / 4;
        l[i] += v * std::cos(a);
        r[i] += v * std::sin(a);
    }
};

// Comb and all-pass sections in the classic arrangement, with a slightly different set per side.
class Reverb {
  public:
    Reverb(double roomSize, double damping, int spread);
    double Next(double input, int side);

  private:
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
    double feedback_, damping_;
};

inline Reverb::Reverb(double roomSize, double damping, int spread) : feedback_(roomSize), damping_(damping) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPasses[] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
        // The right side's lines are longer by `spread`, so the two tails differ: with 23, the
        // first comb has 1116 samples on the left and 1139 on the right.
        for (int n : kCombs)
            combs_[side].push_back({std::vector<double>(static_cast<std::size_t>(n + side * spread)), 0, 0});
        for (int n : kAllPasses)
            allPasses_[side].push_back({std::vector<double>(static_cast<std::size_t>(n + side * spread)), 0});
    }
}

inline double Reverb::Next(double input, int side) {
    double out = 0;
    for (Comb& c : combs_[side]) {
        double y = c.line[c.at];
        // A one-pole low-pass inside the feedback loop: more damping makes the high tones die
        // sooner than the low ones.
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.at] = input + c.store * feedback_;
        c.at = (c.at + 1) % c.line.size();
        out += y;
    }
    for (AllPass& a : allPasses_[side]) {
        double b = a.line[a.at];
        a.line[a.at] = out + b * 0.5;
        a.at = (a.at + 1) % a.line.size();
        out = b - out;
    }
    return out * 0.015;
}

}  // namespace synth
