#pragma once
// The audio device on SDL2_mixer, opened once for the whole game (music, effects and the host's speech).
//
// Mixer channels: 0 speech (kSpeechMixerChannel) and 1 the second channel, both reserved so that no
// effect takes them; 2 to 15 the effects, each clip on a free one (the oldest gives way when all sound).
// The music is the mixer's music stream.
//
// A clip is kept as its file's bytes and decoded when it is played. Only the music track playing has a
// decoder; an effect's samples (a few milliseconds to decode) are kept while a budget allows, the least
// recently played going first, never one that is sounding. All effects decoded at once would hold some
// 5 MB of samples.
//
// Opening can take a while (a sound server that answers slowly), so it may run on a worker: calls made
// before the device is open keep what the game asked for (the track, volumes, mutes) and it takes effect
// once Poll sees the device open. A machine without a device, or a device that will not open, logs one
// line and plays nothing; the game goes on alike.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;
// NOLINTNEXTLINE(bugprone-reserved-identifier): SDL_mixer's own name; the header stays out of the game
typedef struct _Mix_Music Mix_Music;

namespace platform::desktop {

inline constexpr int kSpeechMixerChannel = 0;
inline constexpr int kSecondMixerChannel = 1;
inline constexpr int kMixerChannels = 16;
// Bytes of decoded effect samples kept for the next time they play.
inline constexpr std::size_t kKeptSampleBytes = std::size_t{512} * 1024;

class SdlMixerAudio final : public Audio {
  public:
    // `driver`: SDL's audio driver to use ("dummy", "disk"; empty for SDL's own choice). SDL's
    // SDL_AUDIODRIVER variable wins unless `overrideEnvironment`.
    explicit SdlMixerAudio(std::string driver = {}, bool overrideEnvironment = false);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    // Opens the device here and now.
    void Open();
    // Starts opening it on a worker thread; Poll finishes the work on the main thread.
    void OpenInBackground();
    // Main thread, once a frame: once the worker is done, applies what the game asked for meanwhile and
    // writes the worker's log line. True while the device is still opening.
    bool Poll();
    bool isOpen() const { return state_ == State::Open; }
    bool failed() const { return state_ == State::Failed; }
    int frequency() const { return frequency_; }
    // Bytes of decoded effect samples kept now (main thread).
    std::size_t keptSampleBytes() const;
    int channels() const { return channels_; }

    // Sees every mixed buffer as it goes to the device (interleaved signed 16-bit frames), on the audio
    // thread: for tests and measurements.
    using Tap = std::function<void(const std::int16_t* samples, std::size_t count)>;
    void SetTap(Tap tap);

    AudioClip Load(std::string bytes, bool stream) override;
    void Play(AudioChannel channel, AudioClip clip, bool loop) override;
    void Stop(AudioChannel channel) override;
    bool IsPlaying(AudioChannel channel) override;
    void SetVolume(AudioChannel channel, float volume) override;
    void SetMuted(AudioChannel channel, bool muted) override;
    void SetPaused(bool paused) override;

    void PushSpeech(const std::int16_t* samples, std::size_t count, int sampleRate) override;
    void ClearSpeech() override;
    bool IsSpeaking() override;
    void SetSpeechVolume(float volume) override;

  private:
    enum class State { Closed, Opening, Open, Failed };
    struct Clip {
        std::string bytes;
        bool stream = false;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        bool broken = false;  // its bytes could not be decoded (logged once)
        std::uint64_t lastUse = 0;
    };
    // What the game asked of a channel, kept while the device is not open and applied when it opens.
    struct ChannelState {
        AudioClip clip = 0;
        bool loop = false;
        bool playing = false;
        float volume = 1;
        bool muted = false;
    };
    struct SpeechSegment {
        std::vector<std::int16_t> samples;
        int rate = 0;
    };

    // Worker or main thread, before the device is marked open: the mixer is touched by one thread only.
    void OpenDevice();
    // The music's stream, opened now if it is not; null when the clip cannot be decoded.
    Mix_Music* Stream(Clip& clip);
    // The effect's samples, decoded now if they are not kept; null when the clip cannot be decoded.
    Mix_Chunk* Samples(Clip& clip);
    // Frees the samples of effects played least recently, beyond the budget and not sounding now.
    void TrimSamples();
    void LogDecodeError();
    void ApplyState();
    void ApplyVolume(AudioChannel channel);
    void StartClip(AudioChannel channel);
    Clip* Find(AudioClip clip);
    ChannelState& StateOf(AudioChannel channel);

    static void PostMix(void* self, std::uint8_t* stream, int length);
    static void SpeechEffect(int channel, void* stream, int length, void* self);
    void MixSpeech(std::int16_t* out, std::size_t frames);

    std::string driver_;
    bool overrideEnvironment_;
    std::atomic<State> state_{State::Closed};
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    std::string workerLog_;
    bool opened_ = false;
    bool audioInit_ = false;
    int frequency_ = 0;
    int channels_ = 0;

    std::deque<Clip> clips_;
    std::uint64_t uses_ = 0;

    ChannelState music_;
    ChannelState effects_;
    ChannelState second_;
    bool paused_ = false;
    Mix_Chunk* silence_ = nullptr;

    std::mutex tapMutex_;
    Tap tap_;

    std::mutex speechMutex_;
    std::deque<SpeechSegment> speech_;
    double speechPosition_ = 0;  // in samples of the first segment, between two of them
    std::atomic<int> speechVolume_{128};
};

}  // namespace platform::desktop
