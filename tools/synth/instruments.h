#pragma once
// Instruments: each renders one note into a stereo buffer, at a dry level and a reverb-send level.
// With a loop length the note wraps around the end of the buffer, so that a note still sounding when a
// loop ends goes on at its start: the loop joins without a seam.
#include <cstddef>
#include <functional>
#include <memory>

#include "dsp.h"

namespace synth {

struct Bus {
    Stereo dry;
    Stereo send;
    bool wrap = false;
    explicit Bus(std::size_t frames, bool wrapAround) : dry(frames), send(frames), wrap(wrapAround) {}
    std::size_t size() const { return dry.size(); }
};

// One voice: sample k of the note (at k / kRate seconds), mono.
using Voice = std::function<double(std::size_t k)>;

// Writes `frames` samples of `voice` from `start`, at `pan`, with `sendLevel` of it to the reverb.
void Place(Bus& bus, double startSeconds, double seconds, double pan, double sendLevel, const Voice& voice);

// A note: its pitch (MIDI number), length in seconds, and velocity 0..1.
struct NoteSpec {
    double start;
    double length;
    double pitch;
    double velocity;
    double pan = 0;
};

void Pad(Bus& bus, const NoteSpec& n, double brightness = 1);
void ElectricPiano(Bus& bus, const NoteSpec& n);
void Bell(Bus& bus, const NoteSpec& n);
void SoftBass(Bus& bus, const NoteSpec& n);
void PulseBass(Bus& bus, const NoteSpec& n, double cutoff);
void Pluck(Bus& bus, const NoteSpec& n);
void Strings(Bus& bus, const NoteSpec& n, double cutoff);
void Brass(Bus& bus, const NoteSpec& n);
void Kick(Bus& bus, double start, double velocity);
void HeartBeat(Bus& bus, double start, double velocity);
void HiHat(Bus& bus, double start, double velocity, std::uint64_t seed);
void Clap(Bus& bus, double start, double velocity, std::uint64_t seed, double pan = 0);
void Tick(Bus& bus, double start, double velocity, double pitch, double pan);
void Timpani(Bus& bus, double start, double velocity, double pitch, std::uint64_t seed);
// Noise through a band-pass that moves from `fromHz` to `toHz` (a riser or a whoosh).
void Sweep(Bus& bus, double start, double seconds, double fromHz, double toHz, double velocity,
           std::uint64_t seed, double panFrom = 0, double panTo = 0);

// The reverb of the send bus added to the dry signal. A looping bus is run through the reverb twice and
// the second pass kept, so the tail of the loop's end is heard at its start.
Stereo Mixdown(const Bus& bus, double roomSize, double wet);

}  // namespace synth
