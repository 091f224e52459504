#pragma once
// The audio device: one for the whole game, shared by the music, the effects and the host's speech.
//
// Channels as the game sees them:
//   Music   one looping stream; Play replaces what it plays.
//   Effects short clips, each Play overlapping the ones still sounding; volume and mute act on all.
//   Second  one clip at a time; Play replaces what it plays.
//   Speech  PCM pushed by the speech layer. On the desktop it is mixer channel 0 (kSpeechMixerChannel),
//           reserved so that no effect ever takes it.
// Volumes are 0..1. A muted channel goes on playing, unheard. Every call but the speech ones is made on
// the main thread; the speech calls may come from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// A loaded clip; 0 is none.
using AudioClip = int;

enum class AudioChannel { Music, Effects, Second };

class Audio {
  public:
    virtual ~Audio() = default;

    // A clip from the bytes of an Ogg Vorbis or WAV file. A stream is decoded while it plays (music);
    // any other clip is decoded once, ahead. The bytes are kept for as long as the device lives. A clip
    // that cannot be decoded plays as silence, with one log line.
    virtual AudioClip Load(std::string bytes, bool stream) = 0;

    virtual void Play(AudioChannel channel, AudioClip clip, bool loop) = 0;
    virtual void Stop(AudioChannel channel) = 0;
    // Whether the channel's clip still sounds (muted counts; Effects: any of its clips).
    virtual bool IsPlaying(AudioChannel channel) = 0;
    virtual void SetVolume(AudioChannel channel, float volume) = 0;
    virtual void SetMuted(AudioChannel channel, bool muted) = 0;
    // The app went to the background (everything holds) or came back.
    virtual void SetPaused(bool paused) = 0;

    // Speech: mono signed 16-bit samples at `sampleRate`, queued behind what is already queued and
    // played in order. Safe from any thread (the speech worker pushes while it synthesises).
    virtual void PushSpeech(const std::int16_t* samples, std::size_t count, int sampleRate) = 0;
    // Drops everything queued; what sounds stops within one device buffer.
    virtual void ClearSpeech() = 0;
    // True from the first queued sample until the last one has been played.
    virtual bool IsSpeaking() = 0;
    virtual void SetSpeechVolume(float volume) = 0;
};

// The installed device, or none (no device, --mute, tests that do not install one): then every sound
// is silent and the game goes on alike.
Audio* AudioDevice();

}  // namespace platform
