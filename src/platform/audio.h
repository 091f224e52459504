#pragma once
// The audio device: one for the whole game, shared by the music, the effects and the host's speech.
//
// Channels as the game sees them:
//   Music   one looping stream; Play replaces what it plays.
//   Effects short clips, each Play overlapping the ones still sounding; volume and mute act on all.
//   Second  one clip at a time; Play replaces what it plays.
//   Speech  PCM pushed by the speech layer. On the desktop it has a voice of the mixer to itself,
//           reserved so that no effect ever takes it.
// Volumes are 0..1. A muted channel goes on playing, unheard. Every call but the speech ones is made on
// the main thread; the speech calls may come from any thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/speech.h"

namespace platform {

// A loaded clip; 0 is none.
using AudioClip = int;

enum class AudioChannel { Music, Effects, Second };

// Its speech channel is where the speech plugin's samples go (SpeechSink).
class Audio : public SpeechSink {
  public:
    ~Audio() override = default;

    // A clip from the bytes of an Ogg Vorbis or WAV file. A stream is decoded while it plays (music);
    // any other clip is decoded once, ahead. The bytes are kept for as long as the device lives. A clip
    // that cannot be decoded plays as silence, with one log line.
    virtual AudioClip Load(std::string bytes, bool stream) = 0;
    // A stream whose file is read by `read` each time it starts playing and let go when it stops, so that
    // of all the tracks only the one playing is in memory. One that cannot be read plays as silence, with
    // one log line.
    virtual AudioClip LoadStream(std::function<std::optional<std::string>()> read) = 0;

    virtual void Play(AudioChannel channel, AudioClip clip, bool loop) = 0;
    virtual void Stop(AudioChannel channel) = 0;
    // Whether the channel's clip still sounds (muted counts; Effects: any of its clips).
    virtual bool IsPlaying(AudioChannel channel) = 0;
    virtual void SetVolume(AudioChannel channel, float volume) = 0;
    virtual void SetMuted(AudioChannel channel, bool muted) = 0;
    // The app went to the background (everything holds) or came back.
    virtual void SetPaused(bool paused) = 0;

    // Speech (PushSpeech, ClearSpeech, IsSpeaking of SpeechSink): mono signed 16-bit samples queued
    // behind what is already queued and played in order, safe from any thread (the speech worker pushes
    // while it synthesises); a clear stops what sounds within one device buffer.
    virtual void SetSpeechVolume(float volume) = 0;
};

// The installed device, or none (no device, --mute, tests that do not install one): then every sound
// is silent and the game goes on alike.
Audio* AudioDevice();

}  // namespace platform
