#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"

namespace platform::desktop {
namespace {
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kFirstEffectChannel = 2;
constexpr int kEffectsGroup = 1;

int MixerVolume(float volume, bool muted) {
    if (muted) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlMixerAudio::SdlMixerAudio(std::string driver, bool overrideEnvironment)
    : driver_(std::move(driver)), overrideEnvironment_(overrideEnvironment) {}

SdlMixerAudio::~SdlMixerAudio() {
    if (worker_.joinable()) worker_.join();
    if (state_ == State::Open) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_UnregisterAllEffects(kSpeechMixerChannel);
        for (Clip& clip : clips_) {
            if (clip.music != nullptr) Mix_FreeMusic(clip.music);
            if (clip.chunk != nullptr) Mix_FreeChunk(clip.chunk);
        }
        if (silence_ != nullptr) Mix_FreeChunk(silence_);
        Mix_CloseAudio();
    }
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::Open() {
    if (state_ != State::Closed) return;
    state_ = State::Opening;
    if (!driver_.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver_.c_str(),
                                overrideEnvironment_ ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    OpenDevice();
    workerDone_ = true;
    Poll();
}

void SdlMixerAudio::OpenInBackground() {
    if (state_ != State::Closed) return;
    state_ = State::Opening;
    // The hint is set here, on the main thread, where every other hint is set.
    if (!driver_.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver_.c_str(),
                                overrideEnvironment_ ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    worker_ = std::thread([this] {
        OpenDevice();
        workerDone_ = true;
    });
}

void SdlMixerAudio::OpenDevice() {
    auto fail = [this](const std::string& why) {
        workerLog_ = "audio: no audio device, the game plays silently (" + why + ")";
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail(SDL_GetError());
        return;
    }
    audioInit_ = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        fail(Mix_GetError());
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &channels_);
    Mix_AllocateChannels(kMixerChannels);
    Mix_ReserveChannels(kSecondMixerChannel + 1);
    Mix_GroupChannels(kFirstEffectChannel, kMixerChannels - 1, kEffectsGroup);
    // Speech sounds through an endless silent clip on its own channel whose samples the speech effect
    // replaces, so that it takes the channel's volume and the device's pause like any other sound.
    std::size_t bytes = static_cast<std::size_t>(kBufferFrames) * static_cast<std::size_t>(channels_) * 2;
    silence_ = Mix_QuickLoad_RAW(static_cast<Uint8*>(SDL_calloc(bytes, 1)), static_cast<Uint32>(bytes));
    if (silence_ != nullptr) {
        silence_->allocated = 1;  // freed with the chunk
        Mix_RegisterEffect(kSpeechMixerChannel, &SdlMixerAudio::SpeechEffect, nullptr, this);
        Mix_PlayChannel(kSpeechMixerChannel, silence_, -1);
    }
    Mix_SetPostMix(&SdlMixerAudio::PostMix, this);
    workerLog_ = "audio: " + std::string(SDL_GetCurrentAudioDriver()) + " device open, " +
                 std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channels";
    opened_ = true;
}

bool SdlMixerAudio::Poll() {
    if (state_ != State::Opening) return false;
    if (!workerDone_) return true;
    if (worker_.joinable()) worker_.join();
    if (!workerLog_.empty()) LogInfo(workerLog_);
    if (!opened_) {
        state_ = State::Failed;
        return false;
    }
    // From now on the mixer is the main thread's; clips are decoded as they are played.
    state_ = State::Open;
    ApplyState();
    return false;
}

void SdlMixerAudio::LogDecodeError() {
    LogError(std::string("audio: a clip cannot be decoded: ") + Mix_GetError());
}

Mix_Music* SdlMixerAudio::Stream(Clip& clip) {
    if (!clip.stream || clip.broken) return nullptr;
    if (clip.music == nullptr) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
        clip.music = Mix_LoadMUS_RW(rw, 1);
        if (clip.music == nullptr) {
            clip.broken = true;
            LogDecodeError();
        }
    }
    return clip.music;
}

Mix_Chunk* SdlMixerAudio::Samples(Clip& clip) {
    if (clip.stream || clip.broken) return nullptr;
    clip.lastUse = ++uses_;
    if (clip.chunk == nullptr) {
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
        clip.chunk = Mix_LoadWAV_RW(rw, 1);
        if (clip.chunk == nullptr) {
            clip.broken = true;
            LogDecodeError();
            return nullptr;
        }
        TrimSamples();
    }
    return clip.chunk;
}

std::size_t SdlMixerAudio::keptSampleBytes() const {
    std::size_t kept = 0;
    for (const Clip& clip : clips_) {
        if (clip.chunk != nullptr) kept += clip.chunk->alen;
    }
    return kept;
}

void SdlMixerAudio::TrimSamples() {
    auto sounding = [](const Mix_Chunk* chunk) {
        for (int i = 0; i < kMixerChannels; ++i) {
            if (Mix_Playing(i) != 0 && Mix_GetChunk(i) == chunk) return true;
        }
        return false;
    };
    std::size_t kept = 0;
    std::vector<Clip*> byUse;
    for (Clip& clip : clips_) {
        if (clip.chunk == nullptr) continue;
        kept += clip.chunk->alen;
        byUse.push_back(&clip);
    }
    std::sort(byUse.begin(), byUse.end(),
              [](const Clip* a, const Clip* b) { return a->lastUse < b->lastUse; });
    // The one just decoded is the most recent and is about to play: it stays whatever its size.
    for (std::size_t i = 0; kept > kKeptSampleBytes && i + 1 < byUse.size(); ++i) {
        Clip& old = *byUse[i];
        if (sounding(old.chunk)) continue;
        kept -= old.chunk->alen;
        Mix_FreeChunk(old.chunk);
        old.chunk = nullptr;
    }
}

AudioClip SdlMixerAudio::Load(std::string bytes, bool stream) {
    Clip& clip = clips_.emplace_back();
    clip.bytes = std::move(bytes);
    clip.stream = stream;
    return static_cast<AudioClip>(clips_.size());
}

SdlMixerAudio::Clip* SdlMixerAudio::Find(AudioClip clip) {
    if (clip <= 0 || static_cast<std::size_t>(clip) > clips_.size()) return nullptr;
    return &clips_[static_cast<std::size_t>(clip) - 1];
}

SdlMixerAudio::ChannelState& SdlMixerAudio::StateOf(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::Music:
            return music_;
        case AudioChannel::Second:
            return second_;
        case AudioChannel::Effects:
            break;
    }
    return effects_;
}

void SdlMixerAudio::Play(AudioChannel channel, AudioClip clip, bool loop) {
    if (channel == AudioChannel::Effects) {
        // A one-shot that comes before the device is open is simply not heard.
        if (state_ != State::Open) return;
        Clip* c = Find(clip);
        Mix_Chunk* samples = c != nullptr ? Samples(*c) : nullptr;
        if (samples == nullptr) return;
        int free = Mix_GroupAvailable(kEffectsGroup);
        int channelUsed = free >= 0 ? free : Mix_GroupOldest(kEffectsGroup);
        int used = channelUsed >= 0 ? Mix_PlayChannel(channelUsed, samples, loop ? -1 : 0) : -1;
        if (used >= 0) Mix_Volume(used, MixerVolume(effects_.volume, effects_.muted));
        return;
    }
    ChannelState& s = StateOf(channel);
    s.clip = clip;
    s.loop = loop;
    s.playing = true;
    if (state_ == State::Open) StartClip(channel);
}

void SdlMixerAudio::StartClip(AudioChannel channel) {
    ChannelState& s = StateOf(channel);
    Clip* c = Find(s.clip);
    if (channel == AudioChannel::Music) {
        Mix_Music* stream = c != nullptr ? Stream(*c) : nullptr;
        if (stream != nullptr) {
            Mix_PlayMusic(stream, s.loop ? -1 : 1);
        } else {
            Mix_HaltMusic();
        }
        // Only the track playing keeps its decoder (codebooks and buffers, some 100 KB a track).
        for (Clip& other : clips_) {
            if (&other != c && other.music != nullptr) {
                Mix_FreeMusic(other.music);
                other.music = nullptr;
            }
        }
    } else if (channel == AudioChannel::Second) {
        Mix_Chunk* samples = c != nullptr ? Samples(*c) : nullptr;
        if (samples != nullptr) {
            Mix_PlayChannel(kSecondMixerChannel, samples, s.loop ? -1 : 0);
        } else {
            Mix_HaltChannel(kSecondMixerChannel);
        }
    }
    ApplyVolume(channel);
}

void SdlMixerAudio::Stop(AudioChannel channel) {
    StateOf(channel).playing = false;
    if (state_ != State::Open) return;
    switch (channel) {
        case AudioChannel::Music:
            Mix_HaltMusic();
            break;
        case AudioChannel::Second:
            Mix_HaltChannel(kSecondMixerChannel);
            break;
        case AudioChannel::Effects:
            for (int i = kFirstEffectChannel; i < kMixerChannels; ++i) Mix_HaltChannel(i);
            break;
    }
}

bool SdlMixerAudio::IsPlaying(AudioChannel channel) {
    if (state_ != State::Open) return channel != AudioChannel::Effects && StateOf(channel).playing;
    switch (channel) {
        case AudioChannel::Music:
            return Mix_PlayingMusic() != 0;
        case AudioChannel::Second:
            return Mix_Playing(kSecondMixerChannel) != 0;
        case AudioChannel::Effects:
            break;
    }
    for (int i = kFirstEffectChannel; i < kMixerChannels; ++i) {
        if (Mix_Playing(i) != 0) return true;
    }
    return false;
}

void SdlMixerAudio::SetVolume(AudioChannel channel, float volume) {
    StateOf(channel).volume = volume;
    ApplyVolume(channel);
}

void SdlMixerAudio::SetMuted(AudioChannel channel, bool muted) {
    StateOf(channel).muted = muted;
    ApplyVolume(channel);
}

void SdlMixerAudio::ApplyVolume(AudioChannel channel) {
    if (state_ != State::Open) return;
    const ChannelState& s = StateOf(channel);
    int volume = MixerVolume(s.volume, s.muted);
    switch (channel) {
        case AudioChannel::Music:
            Mix_VolumeMusic(volume);
            break;
        case AudioChannel::Second:
            Mix_Volume(kSecondMixerChannel, volume);
            break;
        case AudioChannel::Effects:
            for (int i = kFirstEffectChannel; i < kMixerChannels; ++i) Mix_Volume(i, volume);
            break;
    }
}

void SdlMixerAudio::ApplyState() {
    for (AudioChannel channel : {AudioChannel::Music, AudioChannel::Second}) {
        if (StateOf(channel).playing) StartClip(channel);
    }
    for (AudioChannel channel : {AudioChannel::Music, AudioChannel::Effects, AudioChannel::Second})
        ApplyVolume(channel);
    Mix_Volume(kSpeechMixerChannel, speechVolume_);
    if (paused_) SetPaused(true);
}

void SdlMixerAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (state_ != State::Open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void SdlMixerAudio::SetTap(Tap tap) {
    std::lock_guard lock(tapMutex_);
    tap_ = std::move(tap);
}

void SdlMixerAudio::PostMix(void* self, std::uint8_t* stream, int length) {
    auto* audio = static_cast<SdlMixerAudio*>(self);
    std::lock_guard lock(audio->tapMutex_);
    if (audio->tap_)
        audio->tap_(reinterpret_cast<const std::int16_t*>(stream), static_cast<std::size_t>(length) / 2);
}

void SdlMixerAudio::PushSpeech(const std::int16_t* samples, std::size_t count, int sampleRate) {
    if (samples == nullptr || count == 0 || sampleRate <= 0) return;
    std::lock_guard lock(speechMutex_);
    speech_.push_back({std::vector<std::int16_t>(samples, samples + count), sampleRate});
}

void SdlMixerAudio::ClearSpeech() {
    std::lock_guard lock(speechMutex_);
    speech_.clear();
    speechPosition_ = 0;
}

bool SdlMixerAudio::IsSpeaking() {
    std::lock_guard lock(speechMutex_);
    return !speech_.empty();
}

void SdlMixerAudio::SetSpeechVolume(float volume) {
    speechVolume_ = MixerVolume(volume, false);
    if (state_ == State::Open) Mix_Volume(kSpeechMixerChannel, speechVolume_);
}

void SdlMixerAudio::SpeechEffect(int /*channel*/, void* stream, int length, void* self) {
    auto* audio = static_cast<SdlMixerAudio*>(self);
    std::size_t frames = static_cast<std::size_t>(length) / 2 / static_cast<std::size_t>(audio->channels_);
    audio->MixSpeech(static_cast<std::int16_t*>(stream), frames);
}

// Linear interpolation from each segment's rate to the device's: plenty for a voice.
void SdlMixerAudio::MixSpeech(std::int16_t* out, std::size_t frames) {
    std::lock_guard lock(speechMutex_);
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t value = 0;
        if (!speech_.empty()) {
            const SpeechSegment& segment = speech_.front();
            auto index = static_cast<std::size_t>(speechPosition_);
            double fraction = speechPosition_ - static_cast<double>(index);
            double a = segment.samples[index];
            double b = index + 1 < segment.samples.size() ? segment.samples[index + 1]
                       : speech_.size() > 1               ? speech_[1].samples.front()
                                                          : a;
            value = static_cast<std::int16_t>(std::lround(a + (b - a) * fraction));
            speechPosition_ += static_cast<double>(segment.rate) / frequency_;
            if (speechPosition_ >= static_cast<double>(segment.samples.size())) {
                speechPosition_ -= static_cast<double>(segment.samples.size());
                speech_.pop_front();
                if (speech_.empty()) speechPosition_ = 0;
            }
        }
        for (std::size_t c = 0; c < channels; ++c) out[f * channels + c] = value;
    }
}

}  // namespace platform::desktop
