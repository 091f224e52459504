#include "clips.h"

#include <array>

#include "instruments.h"

namespace synth {
namespace {

// A loop of `beats` beats at `bpm`; the tempos are chosen so that a beat is a whole number of samples.
struct Loop {
    double bpm;
    int beats;
    double Beat() const { return 60.0 / bpm; }
    double At(double beat) const { return beat * Beat(); }
    std::size_t Frames() const { return static_cast<std::size_t>(std::llround(beats * Beat() * kRate)); }
};

using Chord = std::vector<double>;

// The seed of a noise source, from a note's position.
std::uint64_t Seed(int n) {
    return static_cast<std::uint64_t>(n);
}

// Home: an easy, warm loop in D major, eight bars at 90 beats a minute, with an electric piano
// arpeggio, a soft bass, brushed hats and a bell tune over a pad.
// Night: the same tune a minor third lower at 80, without drums, the arpeggio in slow triplets.
Stereo Home(bool night) {
    Loop loop{night ? 80.0 : 90.0, 32};
    Bus bus(loop.Frames(), true);
    double shift = night ? -3 : 0;
    const std::array<Chord, 8> chords = {{
        {50, 54, 57, 61, 64},  // D maj9
        {47, 50, 54, 57, 61},  // B m7 add9
        {43, 47, 50, 54, 57},  // G maj7 add9
        {45, 50, 52, 55},      // A 7sus4
        {42, 45, 49, 52},      // F# m7
        {47, 50, 54, 57},      // B m7
        {40, 43, 47, 50, 54},  // E m9
        {45, 49, 52, 55},      // A 7
    }};
    // The tune: (beat, beats, pitch) within the eight bars.
    struct Tone {
        double beat, beats, pitch;
    };
    const std::vector<Tone> tune = {
        {0, 1, 78},  {1, 1, 81},  {2, 2, 76},  {4, 3, 74},    {7, 1, 73},      {8, 1, 71},
        {9, 1, 74},  {10, 1, 78}, {11, 1, 76}, {12, 4, 76},   {16, 1, 81},     {17, 1, 78},
        {18, 1, 76}, {19, 1, 73}, {20, 2, 74}, {22, 2, 71},   {24, 1, 79},     {25, 1, 78},
        {26, 1, 76}, {27, 1, 74}, {28, 3, 76}, {31, 0.5, 73}, {31.5, 0.5, 74},
    };
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        double b0 = bar * 4.0;
        for (std::size_t i = 0; i < chord.size(); ++i) {
            double pan = -0.5 + static_cast<double>(i) / static_cast<double>(chord.size());
            Pad(bus, {loop.At(b0), loop.At(4) - 0.05, chord[i] + shift, 0.8, pan}, night ? 0.8 : 1.0);
        }
        // Arpeggio over the chord's upper tones, an octave up.
        int steps = night ? 6 : 8;
        double stepBeats = 4.0 / steps;
        for (int s = 0; s < steps; ++s) {
            std::size_t idx = static_cast<std::size_t>(s % 4 == 3 ? 1 : s % 4) % chord.size();
            double pitch = chord[(idx + 1) % chord.size()] + 12 + (s >= 4 && !night ? 12 : 0);
            double velocity = (s % 2 == 0 ? 0.75 : 0.55);
            ElectricPiano(bus, {loop.At(b0 + s * stepBeats), loop.At(stepBeats), pitch + shift, velocity,
                                (s % 2 == 0 ? -0.35 : 0.35)});
        }
        double root = chord[0] - 12 + shift;
        SoftBass(bus, {loop.At(b0), loop.At(1.4), root, 0.9});
        SoftBass(bus, {loop.At(b0 + 1.5), loop.At(0.4), root, 0.6});
        SoftBass(bus, {loop.At(b0 + 2), loop.At(1.8), root + (bar % 2 == 0 ? 7 : 0), 0.8});
        if (!night) {
            Kick(bus, loop.At(b0), 0.55);
            Kick(bus, loop.At(b0 + 2.5), 0.35);
            for (int e = 0; e < 8; ++e)
                HiHat(bus, loop.At(b0 + e * 0.5), e % 2 == 1 ? 0.7 : 0.35, Seed(bar * 8 + e));
            if (bar >= 4) {
                Clap(bus, loop.At(b0 + 1), 0.25, Seed(100 + bar), -0.2);
                Clap(bus, loop.At(b0 + 3), 0.25, Seed(200 + bar), 0.2);
            }
        }
    }
    for (const Tone& t : tune)
        Bell(bus, {loop.At(t.beat), loop.At(t.beats), t.pitch + shift - (night ? 12 : 0), 0.7, 0.1});
    return Mixdown(bus, night ? 0.86 : 0.8, night ? 1.3 : 1.0);
}

// The ladder: a restless A minor pulse at 100, ten bars of eighth-note bass, plucked arpeggios climbing
// each beat, soft stabs and a riser into the loop's start.
Stereo Ladder() {
    Loop loop{100, 40};
    Bus bus(loop.Frames(), true);
    const std::array<Chord, 10> chords = {{
        {57, 60, 64},      // A m
        {53, 57, 60, 64},  // F maj7
        {50, 53, 57, 60},  // D m7
        {52, 57, 59},      // E sus4
        {57, 60, 64},      // A m
        {53, 57, 60, 64},  // F maj7
        {55, 59, 62, 64},  // G 6
        {50, 53, 57, 60},  // D m7
        {52, 57, 59},      // E sus4
        {52, 56, 59, 62},  // E 7
    }};
    for (int bar = 0; bar < 10; ++bar) {
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        double b0 = bar * 4.0;
        double root = chord[0] - 24;
        for (int e = 0; e < 8; ++e) {
            double pitch = root + (e == 3 || e == 6 ? 12 : 0);
            PulseBass(bus, {loop.At(b0 + e * 0.5), loop.At(0.38), pitch, e % 2 == 0 ? 0.9 : 0.7},
                      380 + bar * 30);
        }
        for (int beat = 0; beat < 4; ++beat) {
            for (int s = 0; s < 3; ++s) {
                std::size_t idx = static_cast<std::size_t>(s) % chord.size();
                double pitch = chord[idx] + 12 + (beat >= 2 ? 12 : 0);
                Pluck(bus, {loop.At(b0 + beat + s / 3.0), loop.At(0.3), pitch, 0.45 + 0.1 * s,
                            s == 1 ? -0.45 : 0.45});
            }
        }
        for (double at : {0.0, 1.5}) {
            for (double p : chord) Strings(bus, {loop.At(b0 + at), loop.At(0.9), p, 0.6, 0}, 1500);
        }
        Kick(bus, loop.At(b0), 0.6);
        Kick(bus, loop.At(b0 + 2), 0.5);
        Clap(bus, loop.At(b0 + 1), 0.3, Seed(300 + bar));
        Clap(bus, loop.At(b0 + 3), 0.35, Seed(400 + bar));
        for (int s = 0; s < 16; ++s)
            HiHat(bus, loop.At(b0 + s * 0.25), s % 4 == 2 ? 0.6 : 0.25, Seed(500 + bar * 16 + s));
    }
    Sweep(bus, loop.At(36), loop.At(4), 300, 5000, 0.05, 77, -0.6, 0.6);
    return Mixdown(bus, 0.78, 0.9);
}

// A low drone that never stops: every partial and its slow swell make whole cycles within the loop, so
// that its last sample leads straight into its first.
void Drone(Bus& bus, double loopSeconds, const std::vector<double>& pitches, double level) {
    auto whole = [&](double hz) { return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds; };
    double swell = whole(0.125);
    for (std::size_t v = 0; v < pitches.size(); ++v) {
        double f0 = whole(Hz(pitches[v]));
        double pan = -0.4 + 0.4 * static_cast<double>(v);
        Place(bus, 0, loopSeconds, pan, 0.3, [=](std::size_t k) {
            double t = static_cast<double>(k) / kRate;
            double sum = 0;
            for (int h = 1; h <= 10; ++h) sum += std::sin(kTau * f0 * h * t + h) * std::exp(-h / 2.5) / h;
            double motion = 0.75 + 0.25 * std::sin(kTau * swell * t + static_cast<double>(v) * 2.1);
            return sum * motion * level;
        });
    }
}

// The question: C minor at 120, twelve bars that build. A low drone, a clock that ticks and tocks on
// every beat and a heartbeat from the start; a string ostinato joins in the fifth bar; in the ninth it
// climbs an octave over a held semitone rub, and sixteenth hats drive it to the end.
Stereo Question() {
    Loop loop{120, 48};
    Bus bus(loop.Frames(), true);
    double total = loop.At(48);
    Drone(bus, total, {36.0, 43.0, 48.0}, 0.05);
    for (int beat = 0; beat < 48; ++beat) {
        Tick(bus, loop.At(beat), beat % 2 == 0 ? 0.7 : 0.5, beat % 2 == 0 ? 96 : 89,
             beat % 2 == 0 ? -0.3 : 0.3);
        if (beat % 2 == 0) HeartBeat(bus, loop.At(beat), 0.45 + 0.25 * beat / 48.0);
    }
    const std::array<double, 8> ostinato = {60, 63, 67, 68, 67, 63, 62, 63};
    for (int bar = 4; bar < 12; ++bar) {
        double b0 = bar * 4.0;
        double progress = (bar - 4) / 8.0;
        double lift = bar >= 8 ? 12 : 0;
        for (int e = 0; e < 8; ++e) {
            double pitch = ostinato[static_cast<std::size_t>(e)] + lift + (bar % 4 == 3 && e >= 4 ? -1 : 0);
            Strings(
                bus,
                {loop.At(b0 + e * 0.5), loop.At(0.42), pitch, 0.5 + 0.4 * progress, e % 2 == 0 ? -0.3 : 0.3},
                900 + 2600 * progress);
        }
        SoftBass(bus, {loop.At(b0), loop.At(3.6), bar % 4 == 3 ? 32.0 : 36.0, 0.6 + 0.3 * progress});
        if (bar >= 8) {
            for (int s = 0; s < 16; ++s)
                HiHat(bus, loop.At(b0 + s * 0.25), s % 2 == 0 ? 0.45 : 0.25, Seed(900 + bar * 16 + s));
        }
    }
    // The held rub over the last four bars: G against A flat, swelling.
    Strings(bus, {loop.At(32), loop.At(15.5), 79, 0.55, -0.4}, 2600);
    Strings(bus, {loop.At(34), loop.At(13.5), 80, 0.45, 0.4}, 2600);
    Sweep(bus, loop.At(44), loop.At(4), 200, 4000, 0.06, 33, 0.5, -0.5);
    return Mixdown(bus, 0.82, 0.9);
}

// ---- effects ----

Stereo Effect(double seconds, const std::function<void(Bus&)>& build, double room = 0.7, double wet = 0.8) {
    Bus bus(static_cast<std::size_t>(seconds * kRate), false);
    build(bus);
    Stereo out = Mixdown(bus, room, wet);
    // The last 30 ms fade to nothing, so a clip cut by its length never ends on a step.
    std::size_t fade = static_cast<std::size_t>(0.03 * kRate);
    for (std::size_t i = 0; i < fade && i < out.size(); ++i) {
        double g = static_cast<double>(i) / static_cast<double>(fade);
        out.l[out.size() - 1 - i] *= g;
        out.r[out.size() - 1 - i] *= g;
    }
    return out;
}

// A short wooden "tock" for confirm buttons, and a lighter, higher tick for every other click.
Stereo ButtonClick(double pitch, double decay) {
    return Effect(0.09, [=](Bus& bus) {
        double hz = Hz(pitch);
        auto noise = std::make_shared<Noise>(static_cast<std::uint64_t>(pitch));
        auto bp = std::make_shared<Biquad>(Biquad::Kind::BandPass, hz * 2, 1.5);
        Place(bus, 0, 0.09, 0, 0, [=](std::size_t k) {
            double t = static_cast<double>(k) / kRate;
            double tone = std::sin(kTau * hz * t) * std::exp(-t * decay);
            double click = bp->Next(noise->Next()) * std::exp(-t * 400);
            return (tone + click) * std::min(1.0, t / 0.0004) * 0.5;
        });
    });
}

}  // namespace

std::vector<Clip> MakeClips() {
    std::vector<Clip> clips;
    auto music = [&](std::string file, Stereo s) {
        clips.push_back({std::move(file), true, true, Format::Ogg, std::move(s)});
    };
    auto effect = [&](std::string file, Stereo s, Format format = Format::Ogg) {
        clips.push_back({std::move(file), false, false, format, std::move(s)});
    };
    music("music_home.ogg", Home(false));
    music("music_home_night.ogg", Home(true));
    music("music_ladder.ogg", Ladder());
    music("music_question.ogg", Question());

    effect("button_default.wav", ButtonClick(79, 70), Format::Wav);
    effect("button_second.wav", ButtonClick(88, 110), Format::Wav);

    // Right: a quick rising major arpeggio of bells that lands on a bright chord.
    effect("right_answer.ogg", Effect(1.8, [](Bus& bus) {
               const double notes[] = {72, 76, 79, 84};
               for (int i = 0; i < 4; ++i) Bell(bus, {i * 0.07, 0.5, notes[i], 0.9, 0});
               for (double p : {84.0, 88.0, 91.0}) Bell(bus, {0.28, 1.0, p, 0.6, 0});
               Sweep(bus, 0.2, 0.6, 4000, 9000, 0.05, 5);
           }));
    // Wrong: a low buzzing tone that falls an octave.
    effect("wrong_answer.ogg", Effect(1.3, [](Bus& bus) {
               auto a = std::make_shared<Oscillator>(Oscillator::Shape::Saw);
               auto b = std::make_shared<Oscillator>(Oscillator::Shape::Square);
               auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, 900, 1.0);
               Place(bus, 0, 1.0, 0, 0.2, [=](std::size_t k) {
                   double t = static_cast<double>(k) / kRate;
                   double hz = Hz(50) * std::pow(0.5, std::min(1.0, t / 0.9));
                   double env = std::min(1.0, t / 0.01) * (t < 0.7 ? 1 : std::exp(-(t - 0.7) * 12));
                   return lp->Next(a->Next(hz) + 0.6 * b->Next(hz * 1.01)) * env * 0.35;
               });
           }));
    // Fifty-fifty: a whoosh across the stereo field, up and away.
    effect("fifty_fifty.ogg", Effect(1.0, [](Bus& bus) {
               Sweep(bus, 0, 0.8, 300, 6000, 0.9, 11, -0.8, 0.8);
               Sweep(bus, 0.1, 0.6, 600, 9000, 0.5, 12, -0.6, 0.6);
           }));
    // The audience: a murmuring crowd, many voices rising and falling at the pace of speech.
    effect("ask_audience.ogg",
           Effect(
               3.0,
               [](Bus& bus) {
                   for (int v = 0; v < 24; ++v) {
                       auto noise = std::make_shared<Noise>(Seed(1000 + v));
                       Noise pick(Seed(2000 + v));
                       double formant = pick.Range(350, 900);
                       double rate = pick.Range(2.5, 5.5);
                       double phase = pick.Range(0, 1);
                       double pan = pick.Range(-0.8, 0.8);
                       auto f1 = std::make_shared<Biquad>(Biquad::Kind::BandPass, formant, 4);
                       auto f2 = std::make_shared<Biquad>(Biquad::Kind::BandPass, formant * 2.6, 5);
                       Place(bus, 0, 3.0, pan, 0.6, [=](std::size_t k) {
                           double t = static_cast<double>(k) / kRate;
                           double syllable = std::max(0.0, std::sin(kTau * (rate * t + phase)));
                           double swell = std::sin(std::numbers::pi * t / 3.0);
                           double x = noise->Next();
                           return (f1->Next(x) + 0.5 * f2->Next(x)) * syllable * swell * 0.12;
                       });
                   }
               },
               0.85, 1.2));
    // A new question: two notes that trade places with a zip between them.
    effect("change_question.ogg", Effect(0.9, [](Bus& bus) {
               Pluck(bus, {0, 0.12, 79, 0.9, -0.5});
               Pluck(bus, {0.1, 0.12, 72, 0.9, 0.5});
               Sweep(bus, 0.05, 0.3, 1500, 6000, 0.5, 21, 0.7, -0.7);
               Pluck(bus, {0.32, 0.12, 72, 0.9, 0.5});
               Pluck(bus, {0.42, 0.2, 79, 0.9, -0.5});
           }));
    // Five seconds left: five double beeps a second apart, the last one higher.
    effect("warning_5s.ogg", Effect(
                                 5.0,
                                 [](Bus& bus) {
                                     for (int i = 0; i < 5; ++i) {
                                         double pitch = i == 4 ? 88 : 81;
                                         for (double at : {0.0, 0.14}) {
                                             Place(bus, i + at, 0.1, 0, 0.15, [=](std::size_t k) {
                                                 double t = static_cast<double>(k) / kRate;
                                                 double env = std::min(1.0, t / 0.004) *
                                                              std::min(1.0, (0.1 - t) / 0.01);
                                                 return std::sin(kTau * Hz(pitch) * t) * env * 0.4;
                                             });
                                         }
                                     }
                                 },
                                 0.5, 0.5));
    // A win: a short brass call up to the octave over a timpani stroke.
    effect("win.ogg", Effect(2.4, [](Bus& bus) {
               Brass(bus, {0, 0.14, 67, 0.9, -0.2});
               Brass(bus, {0.16, 0.14, 72, 0.9, 0.2});
               for (double p : {72.0, 76.0, 79.0, 84.0}) Brass(bus, {0.34, 1.1, p, 0.7, 0});
               Timpani(bus, 0.34, 0.8, 36, 41);
           }));
    // The victory: a full fanfare, three calls rising to a long major chord with rolling drums.
    effect("victory.ogg", Effect(
                              5.0,
                              [](Bus& bus) {
                                  struct Call {
                                      double at, len, pitch;
                                  };
                                  const Call calls[] = {{0, 0.18, 67},   {0.2, 0.18, 67}, {0.4, 0.5, 72},
                                                        {1.0, 0.18, 71}, {1.2, 0.18, 72}, {1.4, 0.5, 76},
                                                        {2.0, 0.16, 74}, {2.18, 0.16, 76}};
                                  for (const Call& c : calls) {
                                      Brass(bus, {c.at, c.len, c.pitch, 0.9, -0.15});
                                      Brass(bus, {c.at, c.len, c.pitch - 12, 0.6, 0.15});
                                  }
                                  for (double p : {60.0, 67.0, 72.0, 76.0, 79.0, 84.0})
                                      Brass(bus, {2.4, 1.8, p, 0.7, (p - 72) / 24});
                                  for (int r = 0; r < 14; ++r)
                                      Timpani(bus, 2.4 - 0.5 + r * 0.035, 0.2 + r * 0.03, 36, 60 + r);
                                  Timpani(bus, 2.4, 1.0, 36, 90);
                                  Timpani(bus, 0, 0.6, 43, 91);
                                  Timpani(bus, 1.0, 0.6, 43, 92);
                                  Sweep(bus, 2.4, 1.5, 3000, 9000, 0.04, 93);
                              },
                              0.85, 1.0));
    // A question lost: three notes sinking into a minor chord.
    effect("fail_question.ogg", Effect(2.2, [](Bus& bus) {
               Strings(bus, {0, 0.25, 67, 0.9, 0}, 1800);
               Strings(bus, {0.28, 0.25, 66, 0.9, 0}, 1700);
               Strings(bus, {0.56, 0.9, 63, 0.9, 0}, 1500);
               for (double p : {48.0, 55.0, 60.0}) Strings(bus, {0.56, 0.9, p, 0.7, 0}, 900);
           }));
    // Game over: a heavy low chord that slides down a semitone and fades.
    effect("game_over.ogg", Effect(2.6, [](Bus& bus) {
               for (double p : {36.0, 43.0, 48.0, 51.0}) {
                   auto a = std::make_shared<Oscillator>(Oscillator::Shape::Saw);
                   auto lp = std::make_shared<Biquad>(Biquad::Kind::LowPass, 700, 0.8);
                   Place(bus, 0, 2.3, 0, 0.4, [=](std::size_t k) {
                       double t = static_cast<double>(k) / kRate;
                       double bend = t < 0.6 ? 0 : -std::min(1.0, (t - 0.6) / 0.5);
                       double env = std::min(1.0, t / 0.02) * std::exp(-t * 1.3);
                       return lp->Next(a->Next(Hz(p + bend))) * env * 0.2;
                   });
               }
               Timpani(bus, 0, 0.9, 31, 7);
           }));
    // Applause: a hall of hands, swelling in and dying away.
    effect("applause.ogg", Effect(
                               4.0,
                               [](Bus& bus) {
                                   Noise pick(4242);
                                   for (int i = 0; i < 420; ++i) {
                                       double at = pick.Range(0, 3.6);
                                       double density = std::sin(std::numbers::pi * std::min(1.0, at / 3.6));
                                       if (pick.Range(0, 1) > 0.25 + 0.75 * density) continue;
                                       // One draw after the other: the order of a call's arguments is the compiler's choice.
                                       double velocity = pick.Range(0.25, 0.6);
                                       double pan = pick.Range(-0.9, 0.9);
                                       Clap(bus, at, velocity, Seed(5000 + i), pan);
                                   }
                               },
                               0.85, 0.9));
    return clips;
}

}  // namespace synth
