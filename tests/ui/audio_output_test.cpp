// Music and Sound through the mixer's real output: SDL's disk driver writing to /dev/null, with a tap on
// every mixed buffer. The clips are plain square waves of known heights, so the loudest sample of the
// output tells which of them sound: the music at 0.2 (0.5 for the ladder's), the effects at 0.4.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/registry.h"
#include "support/profile_harness.h"
#include "ui/audio.h"

namespace quiz {
namespace {

// A mono 16-bit WAV file of a square wave of `height` (0..1), 100 samples a period.
std::string SquareWav(double height, double seconds) {
    auto put16 = [](std::string& s, unsigned v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>((v >> 8) & 0xff);
    };
    auto put32 = [&](std::string& s, unsigned v) {
        put16(s, v & 0xffff);
        put16(s, v >> 16);
    };
    auto frames = static_cast<unsigned>(seconds * 44100);
    std::string s = "RIFF";
    put32(s, 36 + frames * 2);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, 44100);
    put32(s, 44100 * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, frames * 2);
    auto level = static_cast<int>(height * 32767);
    for (unsigned i = 0; i < frames; ++i)
        put16(s, static_cast<unsigned>(static_cast<std::int16_t>(i % 100 < 50 ? level : -level)));
    return s;
}

class AudioOutputTest : public ::testing::Test {
  protected:
    AudioOutputTest() {
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        auto& files = profile.resources->files;
        files["screens/audio.json"] = R"({
            "music": {"Home": "home.wav", "ListQuest": "ladder.wav", "StartQuest": "home.wav", "Bg4": "home.wav"},
            "buttons": {"Default": "effect.wav", "Button2": "effect.wav"},
            "effects": {"Remove2Answer": "effect.wav", "RightAnswer": "effect.wav", "FailQuestion1": "effect.wav",
                        "ChangeQuestion": "effect.wav", "AskAudience": "effect.wav", "Warning5s": "effect.wav",
                        "Win": "effect.wav", "Applause": "effect.wav", "WrongAnswer": "effect.wav",
                        "Victory": "effect.wav", "GameOver": "effect.wav"}})";
        files["home.wav"] = SquareWav(0.2, 1);
        files["ladder.wav"] = SquareWav(0.5, 1);
        files["effect.wav"] = SquareWav(0.4, 2);
        audio->Open();
        platform::Services().audio = audio;
        Music::Reset();
        engine::Node& services = engine.root().AddChild("Services");
        services.SetPersistent(true);
        AddAudioPlayers(services);
        engine.Step(1.0 / 60);
    }
    ~AudioOutputTest() override {
        audio->SetTap(nullptr);
        Music::Reset();
    }

    // The loudest sample of the next `frames` frames the device is given, after two buffers that may
    // have been mixed before the last call. Unless `stereo`, what sounds is mono: both sides alike.
    double PeakOfNext(std::size_t frames = 4096, bool stereo = false) {
        std::mutex mutex;
        std::condition_variable done;
        std::vector<std::int16_t> got;
        std::size_t skip = std::size_t{2048} * 2;
        const std::size_t wanted = frames * 2;
        audio->SetTap([&](const std::int16_t* samples, std::size_t count) {
            std::lock_guard lock(mutex);
            for (std::size_t i = 0; i < count && got.size() < wanted; ++i) {
                if (skip > 0) {
                    --skip;
                } else {
                    got.push_back(samples[i]);
                }
            }
            if (got.size() >= wanted) done.notify_all();
        });
        {
            std::unique_lock lock(mutex);
            done.wait_for(lock, std::chrono::seconds(10), [&] { return got.size() >= wanted; });
        }
        audio->SetTap(nullptr);
        EXPECT_EQ(got.size(), wanted) << "the device stopped mixing";
        int peak = 0;
        std::size_t sides = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(got[i])));
            sides += i % 2 == 0 && got[i] != got[i + 1] ? 1 : 0;
        }
        EXPECT_TRUE(stereo || sides == 0) << "a mono clip is heard alike on both sides";
        return peak / 32768.0;
    }
    void Advance(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) engine.Step(1.0 / 60);
    }

    support::ProfileHarness profile;
    std::shared_ptr<platform::desktop::SdlAudio> audio =
        std::make_shared<platform::desktop::SdlAudio>("disk", true);
    engine::Engine engine;
};

TEST_F(AudioOutputTest, TheDeviceOpensWithTheSpeechAndSecondChannelsReserved) {
    ASSERT_TRUE(audio->isOpen());
    EXPECT_TRUE(profile.log->Contains("audio: disk device open"));
    EXPECT_EQ(PeakOfNext(), 0) << "nothing plays yet";
}

TEST_F(AudioOutputTest, ARightAnswerIsHeard) {
    Sound::Play(Sound::Others::RightAnswer, 1);
    EXPECT_NEAR(PeakOfNext(), 0.4, 0.01);
}

TEST_F(AudioOutputTest, WithSoundOffNoEffectIsHeardWhileTheMusicPlays) {
    Music::Play(Music::Type::Home);
    Sound::SetEnabled(false);
    EXPECT_EQ(profile.store().GetInt("sound_enabled", -1), 0);
    Sound::Play(Sound::Others::RightAnswer, 1);
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    EXPECT_NEAR(PeakOfNext(), 0.2, 0.01) << "the music alone";
    Sound::SetEnabled(true);
    Sound::Play(Sound::Others::WrongAnswer, 1);
    EXPECT_GT(PeakOfNext(), 0.59) << "the music and the effects together";
}

TEST_F(AudioOutputTest, MuteSilencesTheMusicWithoutStoppingItAndUnMuteRestoresIt) {
    Music::Play(Music::Type::Home);
    EXPECT_NEAR(PeakOfNext(), 0.2, 0.01);
    Music::Mute();
    EXPECT_EQ(PeakOfNext(), 0);
    EXPECT_TRUE(audio->IsPlaying(platform::AudioChannel::Music));
    Music::UnMute();
    EXPECT_NEAR(PeakOfNext(), 0.2, 0.01);
}

TEST_F(AudioOutputTest, TheChangeOverFadesInFiveStepsAndEndsOnTheNewTrack) {
    Music::Play(Music::Type::Home);
    Music::Play(Music::Type::ListQuest);
    std::vector<float> volumes;
    for (int step = 0; step < 5; ++step) {
        volumes.push_back(Music::volume());
        Advance(0.1);
    }
    Advance(0.05);
    EXPECT_NEAR(volumes[0], 0.8f, 1e-4);
    EXPECT_NEAR(volumes[3], 0.2f, 1e-4);
    EXPECT_NEAR(volumes[4], 0.0f, 1e-4);
    EXPECT_EQ(Music::currentType(), Music::Type::ListQuest);
    EXPECT_EQ(Music::volume(), 1.0f);
    EXPECT_NEAR(PeakOfNext(), 0.5, 0.01) << "the ladder's track at full volume, the home one gone";
}

TEST_F(AudioOutputTest, MusicSwitchedOffStopsAtOnceAndComesBackWithTheCurrentPhasesTrack) {
    Music::Play(Music::Type::Home);
    Music::SetEnabled(false, true);
    EXPECT_EQ(PeakOfNext(), 0);
    Music::Play(Music::Type::ListQuest);  // a disabled music still records the phase's track
    Advance(0.6);
    EXPECT_EQ(PeakOfNext(), 0);
    Music::SetEnabled(true, true);
    EXPECT_NEAR(PeakOfNext(), 0.5, 0.01);
}

TEST_F(AudioOutputTest, EffectsAreDecodedWhenPlayedAndOnlyABudgetOfTheirSamplesIsKept) {
    // Every effect is a two-second mono clip: 176,400 bytes once decoded, kept mono.
    constexpr std::size_t kEffectBytes = std::size_t{2} * 44100 * 2;
    EXPECT_EQ(audio->keptSampleBytes(), 0u) << "nothing decoded before it plays";
    const Sound::Others effects[] = {Sound::Others::Win, Sound::Others::Applause, Sound::Others::Victory,
                                     Sound::Others::GameOver, Sound::Others::Warning5s};
    // The device runs many times faster than real time here: held still, none of the five can end (and
    // give up its samples) while a slow machine is still decoding the next.
    audio->SetPaused(true);
    for (auto effect : effects) Sound::Play(effect, 1);
    EXPECT_EQ(audio->keptSampleBytes(), 5 * kEffectBytes) << "all five sound: none is dropped";
    audio->Stop(platform::AudioChannel::Effects);
    audio->SetPaused(false);
    Sound::Play(Sound::Others::RightAnswer, 1);
    EXPECT_LE(audio->keptSampleBytes(), platform::desktop::kKeptSampleBytes + kEffectBytes);
    EXPECT_NEAR(PeakOfNext(), 0.4, 0.01) << "the one just decoded is heard";
    audio->Stop(platform::AudioChannel::Effects);
    Sound::Play(Sound::Others::Win, 1);  // dropped above: decoded again
    EXPECT_NEAR(PeakOfNext(), 0.4, 0.01);
}

TEST_F(AudioOutputTest, SpeechSoundsOnItsOwnChannelAndStopsAtOnce) {
    std::vector<std::int16_t> voice(22050, 0);
    for (std::size_t i = 0; i < voice.size(); ++i)
        voice[i] = static_cast<std::int16_t>(i % 40 < 20 ? 9830 : -9830);
    // Every effect channel busy: the voice still has its own.
    for (int i = 0; i < 16; ++i) Sound::Play(Sound::Others::Applause, 1);
    Sound::SetEnabled(false);
    audio->PushSpeech(voice.data(), voice.size(), 22050);
    EXPECT_TRUE(audio->IsSpeaking());
    EXPECT_NEAR(PeakOfNext(), 0.3, 0.01);
    audio->ClearSpeech();
    EXPECT_FALSE(audio->IsSpeaking());
    EXPECT_EQ(PeakOfNext(), 0);
}

std::string ShippedClip(const std::string& name) {
    std::ifstream in(std::string(QL_TEST_DATA_DIR) + "/audio/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's own clips are Ogg Vorbis: mono effects decoded ahead (and widened to the stereo device),
// stereo music decoded as it plays. A 0.9 s mono clip played as a looping stream is still heard a second
// later, and ends when it does not loop.
TEST_F(AudioOutputTest, OggVorbisClipsAreDecodedAheadOrStreamedAndAStreamLoops) {
    std::string shortClip = ShippedClip("change_question.ogg");
    ASSERT_FALSE(shortClip.empty());
    platform::AudioClip effect = audio->Load(shortClip, false);
    audio->Play(platform::AudioChannel::Effects, effect, false);
    EXPECT_NEAR(static_cast<double>(audio->keptSampleBytes()), 0.9 * 44100 * 2, 2 * 64.0) << "kept mono";
    EXPECT_GT(PeakOfNext(), 0.05);
    audio->Stop(platform::AudioChannel::Effects);

    // A track is read when it starts, not when it is loaded, and again when it starts anew.
    int reads = 0;
    platform::AudioClip music = audio->LoadStream([&]() -> std::optional<std::string> {
        ++reads;
        return ShippedClip("music_home.ogg");
    });
    EXPECT_EQ(reads, 0);
    audio->Play(platform::AudioChannel::Music, music, true);
    EXPECT_EQ(reads, 1);
    EXPECT_GT(PeakOfNext(4096, true), 0.05) << "the stereo track as it is decoded";

    platform::AudioClip stream = audio->Load(shortClip, true);
    audio->Play(platform::AudioChannel::Music, stream, true);
    PeakOfNext(44100);
    EXPECT_GT(PeakOfNext(44100), 0.05) << "past its end, the looping stream sounds again";
    EXPECT_TRUE(audio->IsPlaying(platform::AudioChannel::Music));
    audio->Play(platform::AudioChannel::Music, stream, false);
    PeakOfNext(44100);
    EXPECT_EQ(PeakOfNext(), 0) << "played once, it is over";
    EXPECT_FALSE(audio->IsPlaying(platform::AudioChannel::Music));
}

TEST_F(AudioOutputTest, AClipThatIsNoSoundPlaysAsSilenceWithOneLogLine) {
    platform::AudioClip effect = audio->Load("OggS but nothing after", false);
    platform::AudioClip music = audio->Load("neither kind", true);
    platform::AudioClip gone = audio->LoadStream([] { return std::optional<std::string>(); });
    for (int i = 0; i < 3; ++i) {
        audio->Play(platform::AudioChannel::Effects, effect, false);
        audio->Play(platform::AudioChannel::Music, music, true);
        audio->Play(platform::AudioChannel::Music, gone, true);
    }
    EXPECT_EQ(PeakOfNext(), 0);
    EXPECT_FALSE(audio->IsPlaying(platform::AudioChannel::Music));
    EXPECT_EQ(profile.log->Errors().size(), 3u);
}

// The player's own rules, which hold with or without a device.
TEST(MusicRules, TheTrackPlayingIsNotRestartedButATrackStoppedIs) {
    support::ProfileHarness profile;
    Music::Reset();
    std::vector<std::string> heard;
    Sound::listener() = [&](std::string_view name, float) { heard.emplace_back(name); };
    Music::Play(Music::Type::StartQuest);
    Music::Play(Music::Type::StartQuest);
    Music::Play(Music::Type::None);
    EXPECT_EQ(heard, std::vector<std::string>{"music:StartQuest"});
    Music::Stop();
    Music::Play(Music::Type::StartQuest);
    EXPECT_TRUE(Music::playing());
    EXPECT_EQ(heard, (std::vector<std::string>{"music:StartQuest", "music:stop", "music:StartQuest"}));
    Sound::listener() = nullptr;
    Music::Reset();
}

}  // namespace
}  // namespace quiz
