#pragma once
// Every clip the game plays: the four music loops and the thirteen effects, each made from code.
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

enum class Format { Ogg, Wav };

struct Clip {
    std::string file;    // below data/audio/
    bool music = false;  // a loop: its last sample runs on into its first
    bool stereo = true;
    Format format = Format::Ogg;
    Stereo samples;
};

// Loudness targets, as the loudest 50 ms window's RMS: effects together, the music this much below.
inline constexpr double kEffectLoudnessDb = -14;
inline constexpr double kMusicLoudnessDb = -22;
inline constexpr double kPeakCeilingDb = -2;

std::vector<Clip> MakeClips();

}  // namespace synth
