/*
 * Plays music, a second track, sound effects and queued speech through one SDL device. The main
 * thread records what each channel should do and decodes clips; SDL's audio thread enters through
 * Callback and adds all the sources up in Mix. What the two threads share is guarded by mixMutex_,
 * speechMutex_ and tapMutex_. The device may be opened on a worker thread, and Poll must then be
 * called until it returns false, because only Poll moves the state to Open and starts the tracks
 * requested meanwhile.
 */
#include "platform/desktop/sdl_audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/log.h"

namespace platform::desktop {
namespace {
constexpr int kFrequency = 44100;
// At 44100 Hz a buffer of 1024 frames lasts about 23 ms, which is roughly how often the callback
// runs.
constexpr int kBufferFrames = 1024;
// Full volume, and also the divisor in the mixing code, so a volume of 128 leaves a sample
// unchanged.
constexpr int kMaxVolume = 128;

// Turns a 0 to 1 volume into the mixer's integer scale: 0.5 gives 64, and 1.7 is clamped to 1 and
// gives 128.
int MixerVolume(float volume, bool muted) {
    if (muted) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * kMaxVolume));
}

bool StartsWith(const std::string& bytes, const char* magic) {
    return bytes.compare(0, std::strlen(magic), magic) == 0;
}

// Samples of any SDL format to the device's signed 16-bit frames, in one go.
bool Convert(SDL_AudioFormat format, int channels, int rate, const std::uint8_t* data, std::size_t bytes,
             int outChannels, int outRate, std::vector<std::int16_t>& out, std::string& error) {
    // SDL's stream calls take their lengths as int, so a longer clip is refused before the casts
    // below.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "too long";
        return false;
    }
    // The samples already have the device's format, so a plain copy does; dividing by 2 drops an
    // odd last byte.
    if (format == AUDIO_S16SYS && channels == outChannels && rate == outRate) {
        out.resize(bytes / 2);
        std::memcpy(out.data(), data, out.size() * 2);
        return true;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                 static_cast<Uint8>(outChannels), outRate);
    if (stream == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // The flush makes SDL hand over the tail it holds back while resampling; without it the end of
    // the clip would be missing from the available count.
    bool ok =
        SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / 2);
        int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * 2));
        ok = got >= 0;
        // Shrinks the output to what was really delivered, or to nothing after a failure.
        out.resize(ok ? static_cast<std::size_t>(got) / 2 : 0);
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    return ok;
}

// libvorbisfile reading a clip's bytes in memory.
struct MemoryFile {
    const std::string* bytes = nullptr;
    std::size_t position = 0;

    // Copies whole items only: with 10 bytes left, a request for 5 items of 4 bytes copies 8 bytes
    // and returns 2. The subtraction cannot wrap, because Read and Seek both keep position within
    // the size.
    static std::size_t Read(void* to, std::size_t size, std::size_t count, void* self) {
        auto* file = static_cast<MemoryFile*>(self);
        if (size == 0) return 0;
        std::size_t items = std::min(count, (file->bytes->size() - file->position) / size);
        std::memcpy(to, file->bytes->data() + file->position, items * size);
        file->position += items * size;
        return items;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* file = static_cast<MemoryFile*>(self);
        auto size = static_cast<ogg_int64_t>(file->bytes->size());
        ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(file->position)
                           : whence == SEEK_END ? size
                                                : 0;
        // Checked before anything is added, so position stays between 0 and the size. In 100
        // bytes, an offset of -20 from the end gives 80, while +1 from the end is refused and
        // leaves the position alone.
        if (offset < -base || offset > size - base) return -1;
        file->position = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<MemoryFile*>(self)->position); }
};

constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;

// An Ogg Vorbis stream decoded as it plays, converted to the device's format where it differs.
class OggStream final : public SdlAudio::Stream {
  public:
    // Keeps only a pointer to the caller's string, which must therefore outlive the stream.
    OggStream(const std::string& bytes, int outChannels, int outRate)
        : file_{&bytes, 0}, outChannels_(outChannels), outRate_(outRate) {}
    // A stream that holds its file's bytes itself, for as long as it plays.
    OggStream(std::string&& bytes, int outChannels, int outRate)
        : owned_(std::move(bytes)), file_{&owned_, 0}, outChannels_(outChannels), outRate_(outRate) {}
    ~OggStream() override {
        if (converter_ != nullptr) SDL_FreeAudioStream(converter_);
        // open_ is set only once ov_open_callbacks has succeeded, so a decoder that never opened
        // is not cleared here.
        if (open_) ov_clear(&vorbis_);
    }
    // file_ may point into owned_ and the decoder holds the address of file_, so a copy would
    // refer to the other object's memory.
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Before Open: a mono clip is decoded mono, whatever the device's channels.
    void KeepMono() { keepMono_ = true; }
    int channels() const { return outChannels_; }

    bool Open(std::string& error) {
        // The close callback is null because MemoryFile has nothing to release.
        ov_callbacks callbacks{&MemoryFile::Read, &MemoryFile::Seek, nullptr, &MemoryFile::Tell};
        int result = ov_open_callbacks(&file_, &vorbis_, nullptr, 0, callbacks);
        if (result != 0) {
            error = "not an Ogg Vorbis stream (" + std::to_string(result) + ")";
            return false;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&vorbis_, -1);
        if (info == nullptr || info->channels <= 0 || info->rate <= 0) {
            error = "no stream information";
            return false;
        }
        // Has to come before the comparison below, or a mono clip would get a converter to the
        // device's channel count.
        if (keepMono_ && info->channels == 1) outChannels_ = 1;
        if (info->channels != outChannels_ || info->rate != outRate_) {
            converter_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels),
                                            static_cast<int>(info->rate), AUDIO_S16SYS,
                                            static_cast<Uint8>(outChannels_), outRate_);
            if (converter_ == nullptr) {
                error = SDL_GetError();
                return false;
            }
        }
        return true;
    }

    // The whole clip at once (effects).
    bool DecodeAll(std::vector<std::int16_t>& out, std::string& error) {
        const vorbis_info* info = ov_info(&vorbis_, -1);
        std::vector<std::uint8_t> pcm;
        std::array<char, 8192> buffer{};
        for (;;) {
            int section = 0;
            long got =
                ov_read(&vorbis_, buffer.data(), static_cast<int>(buffer.size()), kBigEndian, 2, 1, &section);
            // OV_HOLE reports a gap in the data, after which decoding can go on, so a clip with a
            // gap is still accepted; other negative results reject it.
            if (got == OV_HOLE) continue;
            if (got < 0) {
                error = "damaged Ogg Vorbis data";
                return false;
            }
            if (got == 0) break;
            pcm.insert(pcm.end(), buffer.begin(), buffer.begin() + got);
        }
        return Convert(AUDIO_S16SYS, info->channels, static_cast<int>(info->rate), pcm.data(), pcm.size(),
                       outChannels_, outRate_, out, error);
    }

    // Fills up to `frames` frames and returns fewer only at the end of the stream. For 1024 stereo
    // frames it wants 4096 bytes, and because ov_read may deliver less than asked, both paths loop
    // until they have enough or ended_ is set.
    std::size_t Read(std::int16_t* out, std::size_t frames) override {
        const auto frameBytes = static_cast<std::size_t>(outChannels_) * 2;
        const std::size_t wanted = frames * frameBytes;
        auto* to = reinterpret_cast<char*>(out);
        std::size_t done = 0;
        if (converter_ == nullptr) {
            while (done < wanted && !ended_) done += Decode(to + done, wanted - done);
            return done / frameBytes;
        }
        std::array<char, 4096> buffer{};
        while (static_cast<std::size_t>(SDL_AudioStreamAvailable(converter_)) < wanted && !ended_) {
            std::size_t got = Decode(buffer.data(), buffer.size());
            if (got > 0) SDL_AudioStreamPut(converter_, buffer.data(), static_cast<int>(got));
            // Releases the converter's held-back tail. If more is available than this call wants,
            // the next calls fetch the rest, since ended_ only stops the decoding.
            if (ended_) SDL_AudioStreamFlush(converter_);
        }
        int got = SDL_AudioStreamGet(converter_, to, static_cast<int>(wanted));
        return got > 0 ? static_cast<std::size_t>(got) / frameBytes : 0;
    }

    bool Rewind() override {
        if (ov_pcm_seek(&vorbis_, 0) != 0) return false;
        // Drops what is left from before the seek, so that no old samples play ahead of the start.
        if (converter_ != nullptr) SDL_AudioStreamClear(converter_);
        ended_ = false;
        return true;
    }

  private:
    // Returns 0 only at the end of the stream or on an error other than a gap, and sets ended_ for
    // both, so a damaged track finishes as if it had reached its end.
    std::size_t Decode(char* to, std::size_t bytes) {
        for (;;) {
            int section = 0;
            long got = ov_read(&vorbis_, to, static_cast<int>(std::min<std::size_t>(bytes, 65536)),
                               kBigEndian, 2, 1, &section);
            if (got == OV_HOLE) continue;
            if (got <= 0) {
                ended_ = true;
                return 0;
            }
            return static_cast<std::size_t>(got);
        }
    }

    // Declared before file_ on purpose: members are initialised in this order, and the owning
    // constructor points file_ at owned_.
    std::string owned_;
    MemoryFile file_;
    OggVorbis_File vorbis_{};
    bool open_ = false;
    bool ended_ = false;
    bool keepMono_ = false;
    int outChannels_;
    int outRate_;
    SDL_AudioStream* converter_ = nullptr;
};

// Samples decoded ahead (a WAV file played as music).
class SamplesStream final : public SdlAudio::Stream {
  public:
    SamplesStream(std::vector<std::int16_t> samples, int channels)
        : samples_(std::move(samples)), channels_(static_cast<std::size_t>(channels)) {}
    // Returns 0 once all is played. With 500 samples left in stereo, a request for 1024 frames
    // copies the 500 and returns 250.
    std::size_t Read(std::int16_t* out, std::size_t frames) override {
        std::size_t n = std::min(frames * channels_, samples_.size() - position_);
        std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(position_), n, out);
        position_ += n;
        return n / channels_;
    }
    bool Rewind() override {
        position_ = 0;
        return true;
    }

  private:
    std::vector<std::int16_t> samples_;
    std::size_t channels_;
    std::size_t position_ = 0;
};

bool DecodeWav(const std::string& bytes, int& outChannels, bool keepMono, int outRate,
               std::vector<std::int16_t>& out, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 lets SDL close rw itself, also when loading fails, so there is no close here.
    if (rw == nullptr || SDL_LoadWAV_RW(rw, 1, &wav, &data, &length) == nullptr) {
        error = SDL_GetError();
        return false;
    }
    if (keepMono && wav.channels == 1) outChannels = 1;
    bool ok = Convert(wav.format, wav.channels, wav.freq, data, length, outChannels, outRate, out, error);
    // The buffer from SDL_LoadWAV_RW belongs to SDL and is freed whether or not the conversion
    // worked.
    SDL_FreeWAV(data);
    return ok;
}

// Every clip is Ogg Vorbis or WAV; anything else cannot be decoded. With `keepMono`, a mono clip stays
// mono and `outChannels` says so.
bool DecodeClip(const std::string& bytes, int& outChannels, bool keepMono, int outRate,
                std::vector<std::int16_t>& out, std::string& error) {
    if (StartsWith(bytes, "OggS")) {
        OggStream ogg(bytes, outChannels, outRate);
        if (keepMono) ogg.KeepMono();
        bool ok = ogg.Open(error) && ogg.DecodeAll(out, error);
        // Read back after Open, which may have lowered the count to 1 for a mono clip.
        outChannels = ogg.channels();
        return ok;
    }
    if (StartsWith(bytes, "RIFF")) return DecodeWav(bytes, outChannels, keepMono, outRate, out, error);
    error = "neither Ogg Vorbis nor WAV";
    return false;
}

std::int16_t Clamp16(std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767));
}
}  // namespace

SdlAudio::SdlAudio(std::string driver, bool overrideEnvironment)
    : driver_(std::move(driver)), overrideEnvironment_(overrideEnvironment) {}

SdlAudio::~SdlAudio() {
    // The worker may still be writing device_ and audioInit_, so it has to finish before either is
    // looked at.
    if (worker_.joinable()) worker_.join();
    // Closing waits for the callback to return: nothing of ours is touched on the audio thread after it.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Opens the device before returning. Setting workerDone_ by hand lets the call to Poll run the
// same finishing steps as after a background opening.
void SdlAudio::Open() {
    if (state_ != State::Closed) return;
    state_ = State::Opening;
    // Set before OpenDevice because SDL picks its driver when the audio subsystem starts. With
    // override priority it beats SDL's environment variable; with default priority the variable
    // wins.
    if (!driver_.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver_.c_str(),
                                overrideEnvironment_ ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    OpenDevice();
    workerDone_ = true;
    Poll();
}

void SdlAudio::OpenInBackground() {
    if (state_ != State::Closed) return;
    state_ = State::Opening;
    // The hint is set here, on the main thread, where every other hint is set.
    if (!driver_.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver_.c_str(),
                                overrideEnvironment_ ? SDL_HINT_OVERRIDE : SDL_HINT_DEFAULT);
    worker_ = std::thread([this] {
        OpenDevice();
        // Set last, since Poll reads device_ and workerLog_ only after it has seen this flag.
        workerDone_ = true;
    });
}

// Runs on the worker or on the caller of Open. It leaves its message in workerLog_ for Poll to log
// and reports failure by leaving device_ at 0.
void SdlAudio::OpenDevice() {
    auto fail = [this](const std::string& why) {
        workerLog_ = "audio: no audio device, the game plays silently (" + why + ")";
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail(SDL_GetError());
        return;
    }
    // Noted at once, so the destructor shuts the subsystem down even if no device can be opened.
    audioInit_ = true;
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No change allowed: SDL converts to whatever the hardware takes, so the mixer works in one format.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        fail(SDL_GetError());
        return;
    }
    frequency_ = have.freq;
    channels_ = have.channels;
    // One slot per sample, for example 1024 frames times 2 channels is 2048; Mix enlarges it if a
    // callback asks for more.
    mixBuffer_.resize(static_cast<std::size_t>(have.samples) * static_cast<std::size_t>(channels_));
    musicBuffer_.resize(mixBuffer_.size());
    device_ = device;
    // SDL opens a device paused. The callback starts only here, after the channel count and the
    // buffers it uses have been set.
    SDL_PauseAudioDevice(device_, 0);
    workerLog_ = "audio: " + std::string(SDL_GetCurrentAudioDriver()) + " device open, " +
                 std::to_string(frequency_) + " Hz, " + std::to_string(channels_) + " channels";
}

// Returns true only while the opening is still running. When it has finished, the result is taken
// over once; a failure is final, because both open methods act only in the Closed state.
bool SdlAudio::Poll() {
    if (state_ != State::Opening) return false;
    if (!workerDone_) return true;
    if (worker_.joinable()) worker_.join();
    if (!workerLog_.empty()) LogInfo(workerLog_);
    if (device_ == 0) {
        state_ = State::Failed;
        return false;
    }
    // From now on the device is the main thread's; clips are decoded as they are played.
    state_ = State::Open;
    ApplyState();
    return false;
}

// Gives a clip's decoded samples, decoding on first use or after TrimSamples has dropped them.
// TrimSamples takes mixMutex_, so callers must not hold it here. A clip that fails is marked
// broken, so it is tried and logged once.
SdlAudio::Samples SdlAudio::SamplesOf(Clip& clip) {
    if (clip.stream || clip.broken) return nullptr;
    // Counted before decoding, so that TrimSamples sees this clip as the most recent and spares
    // it.
    clip.lastUse = ++uses_;
    if (clip.samples == nullptr) {
        Pcm pcm;
        int channels = channels_;
        std::string error;
        if (!DecodeClip(clip.bytes, channels, true, frequency_, pcm.samples, error)) {
            clip.broken = true;
            LogError("audio: a clip cannot be decoded: " + error);
            return nullptr;
        }
        pcm.channels = static_cast<std::size_t>(channels);
        clip.samples = std::make_shared<const Pcm>(std::move(pcm));
        TrimSamples();
    }
    return clip.samples;
}

// Makes a new decoder for each start of a track. A clip with a read function has its bytes fetched
// anew each time; otherwise the decoder refers to clip.bytes, which must stay in place while it
// plays.
std::unique_ptr<SdlAudio::Stream> SdlAudio::StreamOf(Clip& clip) {
    if (!clip.stream || clip.broken) return nullptr;
    std::optional<std::string> read;
    // The assignment inside the condition keeps the bytes for use below; an empty result marks the
    // clip broken for good.
    if (clip.read && !(read = clip.read())) {
        clip.broken = true;
        LogError("audio: a track's file cannot be read");
        return nullptr;
    }
    std::string error;
    const std::string& bytes = read ? *read : clip.bytes;
    if (StartsWith(bytes, "OggS")) {
        // The bytes read for this play go with the decoder and are let go with it.
        auto ogg = read ? std::make_unique<OggStream>(std::move(*read), channels_, frequency_)
                        : std::make_unique<OggStream>(bytes, channels_, frequency_);
        if (ogg->Open(error)) return ogg;
    } else {
        std::vector<std::int16_t> samples;
        int channels = channels_;
        // Mono is not kept here, because MixMusic expects a stream to deliver the device's channel
        // count.
        if (DecodeClip(bytes, channels, false, frequency_, samples, error))
            return std::make_unique<SamplesStream>(std::move(samples), channels_);
    }
    clip.broken = true;
    LogError("audio: a clip cannot be decoded: " + error);
    return nullptr;
}

std::size_t SdlAudio::keptSampleBytes() const {
    std::size_t kept = 0;
    for (const Clip& clip : clips_) {
        if (clip.samples != nullptr) kept += clip.samples->samples.size() * 2;
    }
    return kept;
}

// Compares pointers, not contents, and needs mixMutex_ held. Idle voices hold a null pointer, so a
// null argument would match one of them.
bool SdlAudio::Sounding(const Samples& samples) {
    if (secondVoice_.samples == samples) return true;
    return std::any_of(effectVoices_.begin(), effectVoices_.end(),
                       [&](const Voice& v) { return v.samples == samples; });
}

// Drops decoded samples, least recently used first, until the total fits the limit. If the limit
// were 100 bytes and the clips held 60, 50 and 40, oldest first, dropping the 60 would leave 90
// and end the loop.
void SdlAudio::TrimSamples() {
    std::size_t kept = 0;
    std::vector<Clip*> byUse;
    for (Clip& clip : clips_) {
        if (clip.samples == nullptr) continue;
        kept += clip.samples->samples.size() * 2;
        byUse.push_back(&clip);
    }
    std::sort(byUse.begin(), byUse.end(),
              [](const Clip* a, const Clip* b) { return a->lastUse < b->lastUse; });
    std::lock_guard lock(mixMutex_);
    // The one just decoded is the most recent and is about to play: it stays whatever its size.
    for (std::size_t i = 0; kept > kKeptSampleBytes && i + 1 < byUse.size(); ++i) {
        Clip& old = *byUse[i];
        // Dropping a clip in use would free no memory yet and would leave the voice as last owner,
        // so the audio thread would do the freeing.
        if (Sounding(old.samples)) continue;
        kept -= old.samples->samples.size() * 2;
        old.samples.reset();
    }
}

// Only stores the bytes; decoding waits for the first play. The returned number is the clip's
// index plus one, so 0 is never a valid clip.
AudioClip SdlAudio::Load(std::string bytes, bool stream) {
    Clip& clip = clips_.emplace_back();
    clip.bytes = std::move(bytes);
    clip.stream = stream;
    return static_cast<AudioClip>(clips_.size());
}

// Holds no audio data: `read` is called each time the track starts, and so has to stay callable as
// long as the clip is used.
AudioClip SdlAudio::LoadStream(std::function<std::optional<std::string>()> read) {
    Clip& clip = clips_.emplace_back();
    clip.read = std::move(read);
    clip.stream = true;
    return static_cast<AudioClip>(clips_.size());
}

SdlAudio::Clip* SdlAudio::Find(AudioClip clip) {
    // Numbers start at 1, so clip 3 is clips_[2]; zero, negative and too large numbers give null.
    if (clip <= 0 || static_cast<std::size_t>(clip) > clips_.size()) return nullptr;
    return &clips_[static_cast<std::size_t>(clip) - 1];
}

SdlAudio::ChannelState& SdlAudio::StateOf(AudioChannel channel) {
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

void SdlAudio::Play(AudioChannel channel, AudioClip clip, bool loop) {
    if (channel == AudioChannel::Effects) {
        // A one-shot that comes before the device is open is simply not heard.
        if (state_ != State::Open) return;
        Clip* c = Find(clip);
        Samples samples = c != nullptr ? SamplesOf(*c) : nullptr;
        if (samples == nullptr) return;
        // Taken only after SamplesOf has returned, so decoding never holds up the audio thread.
        std::lock_guard lock(mixMutex_);
        // A free voice, or else the one that has sounded longest.
        auto voice = std::find_if(effectVoices_.begin(), effectVoices_.end(),
                                  [](const Voice& v) { return !v.active(); });
        if (voice == effectVoices_.end())
            voice = std::min_element(effectVoices_.begin(), effectVoices_.end(),
                                     [](const Voice& a, const Voice& b) { return a.started < b.started; });
        *voice = Voice{std::move(samples), 0, loop, ++starts_};
        return;
    }
    // For Music and Second the request is stored even without a device, and ApplyState starts it
    // once the device opens.
    ChannelState& s = StateOf(channel);
    s.clip = clip;
    s.loop = loop;
    s.playing = true;
    if (state_ == State::Open) StartClip(channel);
}

// Puts the channel's stored request into the mixer. If the clip is unknown or cannot be decoded,
// the track that was playing stops all the same.
void SdlAudio::StartClip(AudioChannel channel) {
    ChannelState& s = StateOf(channel);
    Clip* c = Find(s.clip);
    if (channel == AudioChannel::Music) {
        // Only the track playing keeps its decoder (codebooks and buffers, some 100 KB a track); the one
        // it replaces is freed here, outside the lock.
        std::unique_ptr<Stream> stream = c != nullptr ? StreamOf(*c) : nullptr;
        std::lock_guard lock(mixMutex_);
        // After the swap `stream` holds the previous decoder. It is declared before the lock, so
        // it is destroyed after the lock is released.
        musicStream_.swap(stream);
        musicLoop_ = s.loop;
        musicPlaying_ = musicStream_ != nullptr;
    } else if (channel == AudioChannel::Second) {
        Samples samples = c != nullptr ? SamplesOf(*c) : nullptr;
        std::lock_guard lock(mixMutex_);
        secondVoice_ = samples != nullptr ? Voice{std::move(samples), 0, s.loop, ++starts_} : Voice{};
    }
    // ApplyVolume takes mixMutex_ itself; the locks above have ended with their branches by now.
    ApplyVolume(channel);
}

void SdlAudio::Stop(AudioChannel channel) {
    // Cleared before the state check, so stopping also withdraws a request made before the device
    // opened.
    StateOf(channel).playing = false;
    if (state_ != State::Open) return;
    // Must stay above the lock: locals are destroyed in reverse order, which is what lets the old
    // decoder go after the unlock.
    std::unique_ptr<Stream> stream;
    std::lock_guard lock(mixMutex_);
    switch (channel) {
        case AudioChannel::Music:
            musicPlaying_ = false;
            stream.swap(musicStream_);  // freed once the lock is let go
            break;
        case AudioChannel::Second:
            secondVoice_ = Voice{};
            break;
        case AudioChannel::Effects:
            effectVoices_.fill(Voice{});
            break;
    }
}

bool SdlAudio::IsPlaying(AudioChannel channel) {
    // Without an open device the stored request is the answer. With one, the mixer is asked
    // instead, because a track that runs out does not clear its `playing` flag.
    if (state_ != State::Open) return channel != AudioChannel::Effects && StateOf(channel).playing;
    std::lock_guard lock(mixMutex_);
    switch (channel) {
        case AudioChannel::Music:
            return musicPlaying_;
        case AudioChannel::Second:
            return secondVoice_.active();
        case AudioChannel::Effects:
            break;
    }
    return std::any_of(effectVoices_.begin(), effectVoices_.end(), [](const Voice& v) { return v.active(); });
}

void SdlAudio::SetVolume(AudioChannel channel, float volume) {
    StateOf(channel).volume = volume;
    ApplyVolume(channel);
}

void SdlAudio::SetMuted(AudioChannel channel, bool muted) {
    StateOf(channel).muted = muted;
    ApplyVolume(channel);
}

void SdlAudio::ApplyVolume(AudioChannel channel) {
    if (state_ != State::Open) return;
    const ChannelState& s = StateOf(channel);
    int volume = MixerVolume(s.volume, s.muted);
    std::lock_guard lock(mixMutex_);
    switch (channel) {
        case AudioChannel::Music:
            musicVolume_ = volume;
            break;
        case AudioChannel::Second:
            secondVolume_ = volume;
            break;
        case AudioChannel::Effects:
            effectsVolume_ = volume;
            break;
    }
}

// Catches up on what was requested before the device opened. Effects get only their volume, since
// Play keeps no record of early ones.
void SdlAudio::ApplyState() {
    for (AudioChannel channel : {AudioChannel::Music, AudioChannel::Second}) {
        if (StateOf(channel).playing) StartClip(channel);
    }
    for (AudioChannel channel : {AudioChannel::Music, AudioChannel::Effects, AudioChannel::Second})
        ApplyVolume(channel);
    SetPaused(paused_);
}

void SdlAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (state_ != State::Open) return;
    // While this is false, QueuedSeconds reports 0, since queued speech does not advance during a
    // pause.
    speechDrains_ = !paused;
    std::lock_guard lock(mixMutex_);
    mixPaused_ = paused;
}

void SdlAudio::SetTap(Tap tap) {
    // Callback holds the same mutex while it runs the tap, so the previous tap is no longer
    // running when this returns.
    std::lock_guard lock(tapMutex_);
    tap_ = std::move(tap);
}

void SdlAudio::PushSpeech(const std::int16_t* samples, std::size_t count, int sampleRate) {
    // Keeps empty segments and rates of zero out of the queue: MixSpeech reads a segment's first
    // sample unchecked, and QueuedSeconds divides by the rate.
    if (samples == nullptr || count == 0 || sampleRate <= 0) return;
    std::lock_guard lock(speechMutex_);
    speech_.push_back({std::vector<std::int16_t>(samples, samples + count), sampleRate});
}

void SdlAudio::ClearSpeech() {
    std::lock_guard lock(speechMutex_);
    speech_.clear();
    // The position counts samples within the front segment, so it means nothing once the queue is
    // empty.
    speechPosition_ = 0;
}

bool SdlAudio::IsSpeaking() {
    std::lock_guard lock(speechMutex_);
    return !speech_.empty();
}

double SdlAudio::QueuedSeconds() {
    if (!speechDrains_) return 0;
    std::lock_guard lock(speechMutex_);
    // Starts at minus the part already played. With 24000 samples at 24000 Hz of which 6000 are
    // played, and 12000 more queued at that rate, the sum is -0.25 + 1 + 0.5 = 1.25 seconds.
    double seconds = speech_.empty() ? 0 : -speechPosition_ / speech_.front().rate;
    for (const SpeechSegment& segment : speech_)
        seconds += static_cast<double>(segment.samples.size()) / segment.rate;
    return seconds;
}

void SdlAudio::SetSpeechVolume(float volume) {
    speechVolume_ = MixerVolume(volume, false);
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int length) {
    auto* audio = static_cast<SdlAudio*>(self);
    // The length is in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
    auto samples = static_cast<std::size_t>(length) / 2;
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    audio->Mix(out, samples / static_cast<std::size_t>(audio->channels_));
    std::lock_guard lock(audio->tapMutex_);
    // The tap gets the finished mix, silence included, on the audio thread; a slow tap delays the
    // sound.
    if (audio->tap_) audio->tap_(out, samples);
}

// Everything sounding is added up in 32 bits and clipped once, at the end.
void SdlAudio::Mix(std::int16_t* out, std::size_t frames) {
    const std::size_t samples = frames * static_cast<std::size_t>(channels_);
    // Held for the whole mix, and MixSpeech takes speechMutex_ inside it. Code that needs both
    // must lock them in this order to avoid a deadlock.
    std::lock_guard lock(mixMutex_);
    if (mixBuffer_.size() < samples) mixBuffer_.resize(samples);
    std::fill_n(mixBuffer_.begin(), samples, 0);
    // While paused no source is read, so the output is silence and every position stays where it
    // was.
    if (!mixPaused_) {
        MixMusic(mixBuffer_.data(), frames);
        MixVoice(secondVoice_, secondVolume_, mixBuffer_.data(), frames);
        for (Voice& voice : effectVoices_) MixVoice(voice, effectsVolume_, mixBuffer_.data(), frames);
        MixSpeech(mixBuffer_.data(), frames);
    }
    // Two sources at 30000 and 10000 add up to 40000, which is written as 32767 instead of
    // wrapping to a negative value.
    for (std::size_t i = 0; i < samples; ++i) out[i] = Clamp16(mixBuffer_[i]);
}

// Adds one voice to the mix, going round as often as needed. A looping mono clip of 600 samples in
// a 1024-frame buffer gives 600 frames, starts over, gives 424 more and stays at position 424.
void SdlAudio::MixVoice(Voice& voice, int volume, std::int32_t* mix, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t f = 0;  // frames mixed
    while (voice.active() && f < frames) {
        const std::vector<std::int16_t>& from = voice.samples->samples;
        const std::size_t stride = voice.samples->channels;  // the clip's; 1 or the device's
        std::size_t n = std::min(frames - f, (from.size() - voice.position) / stride);
        if (stride == channels) {
            for (std::size_t k = 0; k < n * channels; ++k)
                mix[f * channels + k] += from[voice.position + k] * volume / kMaxVolume;
        } else {
            for (std::size_t k = 0; k < n; ++k) {
                // A mono sample is scaled once and added to each output channel; at volume 64 a
                // sample of 10000 adds 5000.
                std::int32_t value = from[voice.position + k] * volume / kMaxVolume;
                for (std::size_t c = 0; c < channels; ++c) mix[(f + k) * channels + c] += value;
            }
        }
        f += n;
        voice.position += n * stride;
        // Fewer samples than one whole frame count as the end, so an incomplete last frame is
        // never read.
        if (n == 0 || voice.position + stride > from.size()) {
            voice.position = 0;
            // The clip keeps its own reference to the samples: nothing is freed on this thread.
            if (!voice.loop || from.size() < stride) voice.samples.reset();
        }
    }
}

void SdlAudio::MixMusic(std::int32_t* mix, std::size_t frames) {
    if (!musicPlaying_ || musicStream_ == nullptr) return;
    const auto channels = static_cast<std::size_t>(channels_);
    if (musicBuffer_.size() < frames * channels) musicBuffer_.resize(frames * channels);
    std::size_t done = 0;
    bool rewound = false;
    while (done < frames) {
        std::size_t got = musicStream_->Read(musicBuffer_.data() + done * channels, frames - done);
        done += got;
        // Any progress allows another rewind, so a looping track of 300 frames fills a 1024-frame
        // buffer with reads of 300, 300, 300 and 124. Only a rewind followed by an empty read ends
        // it.
        if (got > 0) rewound = false;
        if (done < frames) {
            // At its end: a looping track starts again (once per buffer at most, for an empty one).
            if (!musicLoop_ || rewound || !musicStream_->Rewind()) {
                // This is how IsPlaying learns that the track is over. The decoder stays in
                // musicStream_ until StartClip or Stop removes it, so it is not freed on the audio
                // thread.
                musicPlaying_ = false;
                break;
            }
            rewound = true;
        }
    }
    // Only the frames read in this call are added; the rest of the buffer may still hold older
    // samples.
    for (std::size_t i = 0; i < done * channels; ++i) mix[i] += musicBuffer_[i] * musicVolume_ / kMaxVolume;
}

// Linear interpolation from each segment's rate to the device's: plenty for a voice.
void SdlAudio::MixSpeech(std::int32_t* mix, std::size_t frames) {
    std::lock_guard lock(speechMutex_);
    if (speech_.empty()) return;
    const auto channels = static_cast<std::size_t>(channels_);
    // Read once, so the whole buffer gets the same volume.
    const int volume = speechVolume_;
    for (std::size_t f = 0; f < frames && !speech_.empty(); ++f) {
        const SpeechSegment& segment = speech_.front();
        auto index = static_cast<std::size_t>(speechPosition_);
        // The fraction weighs two neighbouring samples: halfway between 100 and 200 the result is
        // 150.
        double fraction = speechPosition_ - static_cast<double>(index);
        double a = segment.samples[index];
        // The last sample of a segment blends into the first of the next one, which avoids a click
        // at the join; with nothing queued behind it, it is held.
        double b = index + 1 < segment.samples.size() ? segment.samples[index + 1]
                   : speech_.size() > 1               ? speech_[1].samples.front()
                                                      : a;
        auto value = static_cast<std::int32_t>(std::lround(a + (b - a) * fraction));
        // The step is in source samples per output frame: speech at 22050 Hz on a 44100 Hz device
        // advances by 0.5.
        speechPosition_ += static_cast<double>(segment.rate) / frequency_;
        if (speechPosition_ >= static_cast<double>(segment.samples.size())) {
            // The excess carries over into the next segment, so a position of 800.5 in 800 samples
            // continues at 0.5 and the joined pieces keep their timing.
            speechPosition_ -= static_cast<double>(segment.samples.size());
            // Ends the life of `segment`; `value` was worked out before, and the reference is not
            // used again in this round.
            speech_.pop_front();
            if (speech_.empty()) speechPosition_ = 0;
        }
        for (std::size_t c = 0; c < channels; ++c) mix[f * channels + c] += value * volume / kMaxVolume;
    }
}

}  // namespace platform::desktop
