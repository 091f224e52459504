#pragma once
// The audio device on SDL2's audio callback, opened once for the whole game (music, effects and the
// host's speech), with a small mixer of our own: the decoders it needs are libvorbisfile for Ogg Vorbis
// and SDL's own WAV loader, nothing more.
//
// What the callback mixes, all at the device's rate and channels: the music stream, one voice for the
// second channel, kEffectVoices effect voices (each clip on a free one; the oldest gives way when all
// sound) and the speech queue. Everything it touches is guarded by one mutex, held by the main thread
// only for short updates.
//
// A clip is kept as its file's bytes and decoded when it is played; a track loaded with LoadStream is
// read when it starts and let go when it stops. Only the music track playing has a decoder; an effect's
// samples (a few milliseconds to decode, mono as its file is) are kept while a budget allows, the least
// recently played going first, never one that is sounding. All effects decoded at once would hold some
// 2.5 MB of samples.
//
// Opening can take a while (a sound server that answers slowly), so it may run on a worker: calls made
// before the device is open keep what the game asked for (the track, volumes, mutes) and it takes effect
// once Poll sees the device open. A machine without a device, or a device that will not open, logs one
// line and plays nothing; the game goes on alike.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace platform::desktop {

inline constexpr int kEffectVoices = 14;
// Bytes of decoded effect samples kept for the next time they play.
inline constexpr std::size_t kKeptSampleBytes = std::size_t{256} * 1024;

class SdlAudio final : public Audio {
  public:
    // `driver`: SDL's audio driver to use ("dummy", "disk"; empty for SDL's own choice). SDL's
    // SDL_AUDIODRIVER variable wins unless `overrideEnvironment`.
    explicit SdlAudio(std::string driver = {}, bool overrideEnvironment = false);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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
    AudioClip LoadStream(std::function<std::optional<std::string>()> read) override;
    void Play(AudioChannel channel, AudioClip clip, bool loop) override;
    void Stop(AudioChannel channel) override;
    bool IsPlaying(AudioChannel channel) override;
    void SetVolume(AudioChannel channel, float volume) override;
    void SetMuted(AudioChannel channel, bool muted) override;
    void SetPaused(bool paused) override;

    void PushSpeech(const std::int16_t* samples, std::size_t count, int sampleRate) override;
    void ClearSpeech() override;
    bool IsSpeaking() override;
    double QueuedSeconds() override;
    void SetSpeechVolume(float volume) override;

    // A source of frames in the device's format; Read returns fewer than asked at its end.
    class Stream {
      public:
        virtual ~Stream() = default;
        virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
        virtual bool Rewind() = 0;
    };

  private:
    enum class State { Closed, Opening, Open, Failed };
    // An effect decoded at the device's rate: interleaved at its channels, or mono when the clip is (the
    // mixer spreads it over every channel), at half the memory.
    struct Pcm {
        std::vector<std::int16_t> samples;
        std::size_t channels = 1;
    };
    using Samples = std::shared_ptr<const Pcm>;
    struct Clip {
        std::string bytes;
        std::function<std::optional<std::string>()> read;  // a stream read when it starts
        bool stream = false;
        Samples samples;      // an effect's, decoded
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
    // A clip sounding on one of the mixer's voices (audio thread, under mixMutex_).
    struct Voice {
        Samples samples;
        std::size_t position = 0;  // in samples
        bool loop = false;
        std::uint64_t started = 0;
        bool active() const { return samples != nullptr; }
    };
    struct SpeechSegment {
        std::vector<std::int16_t> samples;
        int rate = 0;
    };

    // Worker or main thread, before the device is marked open.
    void OpenDevice();
    // The effect's samples, decoded now if they are not kept; null when the clip cannot be decoded.
    Samples SamplesOf(Clip& clip);
    // A decoder for the music, or null when the clip cannot be decoded.
    std::unique_ptr<Stream> StreamOf(Clip& clip);
    // Frees the samples of effects played least recently, beyond the budget and not sounding now.
    void TrimSamples();
    bool Sounding(const Samples& samples);
    void ApplyState();
    void ApplyVolume(AudioChannel channel);
    void StartClip(AudioChannel channel);
    Clip* Find(AudioClip clip);
    ChannelState& StateOf(AudioChannel channel);

    static void Callback(void* self, std::uint8_t* stream, int length);
    void Mix(std::int16_t* out, std::size_t frames);
    void MixVoice(Voice& voice, int volume, std::int32_t* mix, std::size_t frames);
    void MixMusic(std::int32_t* mix, std::size_t frames);
    void MixSpeech(std::int32_t* mix, std::size_t frames);

    std::string driver_;
    bool overrideEnvironment_;
    std::atomic<State> state_{State::Closed};
    std::thread worker_;
    std::atomic<bool> workerDone_{false};
    std::string workerLog_;
    std::uint32_t device_ = 0;
    bool audioInit_ = false;
    int frequency_ = 0;
    int channels_ = 0;

    std::deque<Clip> clips_;
    std::uint64_t uses_ = 0;

    ChannelState music_;
    ChannelState effects_;
    ChannelState second_;
    bool paused_ = false;

    // The mixer's own state, shared with the audio thread.
    std::mutex mixMutex_;
    std::unique_ptr<Stream> musicStream_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    int musicVolume_ = 0;
    int secondVolume_ = 0;
    int effectsVolume_ = 0;
    Voice secondVoice_;
    std::array<Voice, kEffectVoices> effectVoices_;
    std::uint64_t starts_ = 0;
    bool mixPaused_ = false;
    std::vector<std::int32_t> mixBuffer_;
    std::vector<std::int16_t> musicBuffer_;

    std::mutex tapMutex_;
    Tap tap_;

    std::mutex speechMutex_;
    std::deque<SpeechSegment> speech_;
    double speechPosition_ = 0;  // in samples of the first segment, between two of them
    std::atomic<int> speechVolume_{128};
    std::atomic<bool> speechDrains_{false};  // the device is open and not paused
};

}  // namespace platform::desktop
