/*
 * Renders notes and drum hits by handing `Place` a small function that yields one mono sample at a
 * time. `Place` calls it for k = 0, 1, 2 and so on, and adds each value to the dry buffer and,
 * scaled, to the reverb send, so overlapping notes sum. Voices with oscillators, filters or noise
 * depend on that order, because each call moves their state on by one sample. Once the notes are
 * in, `Mixdown` runs the send through the reverb and adds it to the dry signal.
 */
#include "instruments.h"

namespace synth {

void Place(Bus& bus, double startSeconds, double seconds, double pan, double sendLevel, const Voice& voice) {
    // A negative start is moved to 0, since the cast to an unsigned index could not hold it.
    auto start = static_cast<std::size_t>(std::llround(std::max(0.0, startSeconds) * kRate));
    auto frames = static_cast<std::size_t>(std::llround(seconds * kRate));
    std::size_t n = bus.size();
    if (n == 0) return;
    for (std::size_t k = 0; k < frames; ++k) {
        std::size_t i = start + k;
        if (i >= n) {
            if (!bus.wrap) break;
            // On a looping bus the index wraps as often as needed: with n = 1000, a sample meant
            // for 2300 lands on 300. `k` itself keeps counting, so the voice does not restart.
            i %= n;
        }
        double v = voice(k);
        bus.dry.Add(i, v, pan);
        if (sendLevel > 0) bus.send.Add(i, v * sendLevel, pan);
    }
}

namespace {
double T(std::size_t k) {
    return static_cast<double>(k) / kRate;
}
}  // namespace

void Pad(Bus& bus, const NoteSpec& n, double brightness) {
    Adsr env{0.6, 0.8, 0.8, 1.2};
    double hz = Hz(n.pitch);
    // The oscillators and the filter are shared pointers because the lambda captures by value and
    // is not mutable; it could not advance plain copies. Different starting phases keep the three
    // saws from jumping together on the first sample.
    auto o1 = std::make_shared<Oscillator>(Oscillator::Shape::Saw, 0.0);
    auto o2 = std::make_shared<Oscillator>(Oscillator::Shape::Saw, 0.33);
    auto o3 = std::make_shared<Oscillator>(Oscillator::Shape::Saw, 0.71);
    auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, 900 * brightness, 0.7);
    Place(bus, n.start, env.Length(n.length), n.pan, 0.6, [=](std::size_t k) {
        double t = T(k);
        // The outer two saws are about 7 cents sharp and flat of the middle one, which gives a
        // slow beating.
        double v = o1->Next(hz) + o2->Next(hz * 1.0041) + o3->Next(hz * 0.9959);
        double sweep = 1 + 0.25 * std::sin(kTau * 0.15 * t);
        // Retuning costs a sine and a cosine, so it is done every 32 samples. The cutoff drifts by
        // 25% either way.
        if (k % 32 == 0) lp->Set(900 * brightness * sweep, 0.7);
        return lp->Next(v) * env.At(t, n.length) * n.velocity * 0.12;
    });
}

void ElectricPiano(Bus& bus, const NoteSpec& n) {
    double hz = Hz(n.pitch);
    // The extra 1.2 s leaves room for the release: exp(-6 * 1.2) is below 0.001, so the cut at the
    // end is not heard.
    double length = n.length + 1.2;
    Place(bus, n.start, length, n.pan, 0.35, [=](std::size_t k) {
        double t = T(k);
        // Phase modulation at the note's own frequency. The index falls from 2.6 towards 0.4, so
        // the strike is bright and the ring mellow.
        double index = 0.4 + 2.2 * std::exp(-t * 9);
        double mod = std::sin(kTau * hz * t) * index;
        // The 3 ms ramp starts the note from zero and avoids a click.
        double amp = std::exp(-t * 2.2) * std::min(1.0, t / 0.003);
        double release = t > n.length ? std::exp(-(t - n.length) * 6) : 1;
        return std::sin(kTau * hz * t + mod) * amp * release * n.velocity * 0.22;
    });
}

void Bell(Bus& bus, const NoteSpec& n) {
    double hz = Hz(n.pitch);
    Place(bus, n.start, n.length + 2.0, n.pan, 0.5, [=](std::size_t k) {
        double t = T(k);
        double index = 1.6 * std::exp(-t * 3);
        // The modulator runs at 3.5 times the pitch, so it adds partials that are not whole
        // multiples of it, such as 4.5 times, which sound metallic.
        double mod = std::sin(kTau * hz * 3.5 * t) * index;
        double amp = std::exp(-t * 1.6) * std::min(1.0, t / 0.002);
        double body = std::sin(kTau * hz * t + mod) + 0.25 * std::sin(kTau * hz * 2.0 * t) * std::exp(-t * 4);
        return body * amp * n.velocity * 0.16;
    });
}

void SoftBass(Bus& bus, const NoteSpec& n) {
    Adsr env{0.008, 0.25, 0.55, 0.12};
    double hz = Hz(n.pitch);
    auto tri = std::make_shared<Oscillator>(Oscillator::Shape::Triangle);
    Place(bus, n.start, env.Length(n.length), n.pan, 0.05, [=](std::size_t k) {
        double t = T(k);
        double v = std::sin(kTau * hz * t) + 0.3 * tri->Next(hz * 2);
        return v * env.At(t, n.length) * n.velocity * 0.3;
    });
}

void PulseBass(Bus& bus, const NoteSpec& n, double cutoff) {
    Adsr env{0.004, 0.12, 0.4, 0.06};
    double hz = Hz(n.pitch);
    auto saw = std::make_shared<Oscillator>(Oscillator::Shape::Saw);
    auto sub = std::make_shared<Oscillator>(Oscillator::Shape::Sine);
    auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, cutoff, 1.4);
    Place(bus, n.start, env.Length(n.length), n.pan, 0.05, [=](std::size_t k) {
        double t = T(k);
        // The cutoff starts at four times `cutoff` and settles on it; after 40 ms it is still
        // about 2.1 times. `Biquad::Set` limits the result if `cutoff` is high.
        if (k % 16 == 0) lp->Set(cutoff * (1 + 3 * std::exp(-t * 25)), 1.4);
        // The sine bypasses the filter, so the low end keeps its level while the saw's cutoff
        // moves.
        double v = lp->Next(saw->Next(hz)) + 0.6 * sub->Next(hz);
        return v * env.At(t, n.length) * n.velocity * 0.22;
    });
}

void Pluck(Bus& bus, const NoteSpec& n) {
    double hz = Hz(n.pitch);
    auto saw = std::make_shared<Oscillator>(Oscillator::Shape::Square);
    auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, 3000, 0.9);
    Place(bus, n.start, n.length + 0.5, n.pan, 0.4, [=](std::size_t k) {
        double t = T(k);
        // This already runs at k = 0, so the 3000 Hz given above is never heard: the sound opens
        // at 4600 Hz and closes towards 600.
        if (k % 16 == 0) lp->Set(600 + 4000 * std::exp(-t * 18), 0.9);
        double amp = std::exp(-t * 6) * std::min(1.0, t / 0.002);
        return lp->Next(saw->Next(hz)) * amp * n.velocity * 0.12;
    });
}

void Strings(Bus& bus, const NoteSpec& n, double cutoff) {
    Adsr env{0.03, 0.2, 0.75, 0.25};
    double hz = Hz(n.pitch);
    auto a = std::make_shared<Oscillator>(Oscillator::Shape::Saw, 0.1);
    auto b = std::make_shared<Oscillator>(Oscillator::Shape::Saw, 0.6);
    auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, cutoff, 0.8);
    Place(bus, n.start, env.Length(n.length), n.pan, 0.5, [=](std::size_t k) {
        double t = T(k);
        // The vibrato, about 5 cents deep, fades in over 0.3 s, so short notes stay nearly
        // straight.
        double vibrato = 1 + 0.003 * std::sin(kTau * 5.2 * t) * std::min(1.0, t / 0.3);
        double v = a->Next(hz * vibrato) + b->Next(hz * 1.003 * vibrato);
        return lp->Next(v) * env.At(t, n.length) * n.velocity * 0.1;
    });
}

void Brass(Bus& bus, const NoteSpec& n) {
    Adsr env{0.035, 0.3, 0.8, 0.25};
    double hz = Hz(n.pitch);
    auto a = std::make_shared<Oscillator>(Oscillator::Shape::Saw, 0.2);
    auto b = std::make_shared<Oscillator>(Oscillator::Shape::Saw, 0.5);
    auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, 800, 0.9);
    Place(bus, n.start, env.Length(n.length), n.pan, 0.45, [=](std::size_t k) {
        double t = T(k);
        // The cutoff rises from 700 Hz to about 2900 after 0.1 s, then eases back towards 2260, so
        // the tone opens slightly after the attack.
        if (k % 16 == 0) lp->Set(700 + 2600 * (1 - std::exp(-t * 30)) * (0.6 + 0.4 * std::exp(-t * 3)), 0.9);
        double v = a->Next(hz) + b->Next(hz * 1.002);
        return lp->Next(v) * env.At(t, n.length) * n.velocity * 0.14;
    });
}

void Kick(Bus& bus, double start, double velocity) {
    Place(bus, start, 0.45, 0, 0.02, [=](std::size_t k) {
        double t = T(k);
        // The pitch falls from 140 to 48 Hz; the phase is the integral of that fall.
        double phase = kTau * (48 * t + (140 - 48) * (1 - std::exp(-t * 30)) / 30);
        return std::sin(phase) * std::exp(-t * 9) * std::min(1.0, t / 0.001) * velocity * 0.5;
    });
}

void HeartBeat(Bus& bus, double start, double velocity) {
    Kick(bus, start, velocity);
    // The second beat begins before the 0.45 s of the first are over; the two simply add.
    Kick(bus, start + 0.22, velocity * 0.7);
}

void HiHat(Bus& bus, double start, double velocity, std::uint64_t seed) {
    auto noise = std::make_shared<Noise>(seed);
    auto hp = std::make_shared<Biquad>(Biquad::Kind::HighPass, 7500, 0.8);
    Place(bus, start, 0.08, 0.25, 0.1, [=](std::size_t k) {
        double t = T(k);
        return hp->Next(noise->Next()) * std::exp(-t * 60) * velocity * 0.12;
    });
}

void Clap(Bus& bus, double start, double velocity, std::uint64_t seed, double pan) {
    auto noise = std::make_shared<Noise>(seed);
    auto bp = std::make_shared<Biquad>(Biquad::Kind::BandPass, 1400, 1.2);
    Place(bus, start, 0.25, pan, 0.35, [=](std::size_t k) {
        double t = T(k);
        // Three quick strikes, then the ring of the last.
        double env = 0;
        for (double at : {0.0, 0.011, 0.022}) {
            // A strike counts only once it has begun, as the exponent would be positive before
            // that. The first two fade fast, to 0.14 after 11 ms, and the third slowly. Taking the
            // largest, not the sum, keeps the envelope at 1 or below.
            if (t >= at) env = std::max(env, std::exp(-(t - at) * (at < 0.02 ? 180.0 : 22.0)));
        }
        return bp->Next(noise->Next()) * env * velocity * 0.5;
    });
}

void Tick(Bus& bus, double start, double velocity, double pitch, double pan) {
    double hz = Hz(pitch);
    Place(bus, start, 0.06, pan, 0.25, [=](std::size_t k) {
        double t = T(k);
        double v = std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * hz * 1.48 * t);
        return v * std::exp(-t * 90) * std::min(1.0, t / 0.0005) * velocity * 0.22;
    });
}

void Timpani(Bus& bus, double start, double velocity, double pitch, std::uint64_t seed) {
    double hz = Hz(pitch);
    auto noise = std::make_shared<Noise>(seed);
    auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, 300, 0.7);
    Place(bus, start, 1.6, 0, 0.4, [=](std::size_t k) {
        double t = T(k);
        double tone = std::sin(kTau * hz * t) + 0.35 * std::sin(kTau * hz * 1.5 * t) * std::exp(-t * 3);
        double thump = lp->Next(noise->Next()) * std::exp(-t * 25);
        return (tone * std::exp(-t * 2.5) + thump * 2) * std::min(1.0, t / 0.002) * velocity * 0.35;
    });
}

void Sweep(Bus& bus, double start, double seconds, double fromHz, double toHz, double velocity,
           std::uint64_t seed, double panFrom, double panTo) {
    // Noise and filter are made once and shared by every run below; fresh ones for each run would
    // break the sound at every 64th sample.
    auto noise = std::make_shared<Noise>(seed);
    auto bp = std::make_shared<Biquad>(Biquad::Kind::BandPass, fromHz, 2.5);
    auto frames = static_cast<std::size_t>(seconds * kRate);
    for (std::size_t k = 0; k < frames; k += 64) {
        // Rendered in short runs so that the pan can move with the sweep.
        double u = static_cast<double>(k) / static_cast<double>(frames);
        double pan = panFrom + (panTo - panFrom) * u;
        Place(bus, start + T(k), 64.0 / kRate, pan, 0.4, [=](std::size_t j) {
            // `j` starts again at 0 in each run, so the place in the whole sweep is counted from k
            // + j. The last run may go past `frames`, which is why the envelope below limits `v`
            // to 1, where the sine is zero.
            double v = (static_cast<double>(k + j)) / static_cast<double>(frames);
            // The centre moves by equal ratios, not equal steps: from 200 to 3200 Hz it stands at
            // 800 halfway. Both frequencies must be above zero.
            if (j == 0) bp->Set(fromHz * std::pow(toHz / fromHz, v), 2.5);
            double env = std::sin(std::numbers::pi * std::min(1.0, v));
            return bp->Next(noise->Next()) * env * env * velocity;
        });
    }
}

Stereo Mixdown(const Bus& bus, double roomSize, double wet) {
    std::size_t n = bus.size();
    Stereo out(n);
    // Built outside the pass loop on purpose: the second pass must start with the delay lines as
    // the first one left them.
    Reverb reverb(roomSize, 0.4, 23);
    int passes = bus.wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            double l = reverb.Next(bus.send.l[i], 0);
            double r = reverb.Next(bus.send.r[i], 1);
            if (pass == passes - 1) {
                out.l[i] = bus.dry.l[i] + l * wet;
                out.r[i] = bus.dry.r[i] + r * wet;
            }
        }
    }
    return out;
}

}  // namespace synth
