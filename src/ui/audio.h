#pragma once
// The two app-wide players: Music (one track per game phase) and Sound (button clicks and game effects).
// Both are behaviours on the persistent services object, so they outlive screens; every caller goes
// through the static calls below, which reach the live instance. They keep the state of their channels
// themselves and mirror it on the installed audio device, so the game decides alike with or without one
// (no device, --mute, tests); a listener hears every call by name.
//
// The clips are screen data: "screens/audio.json" names one file per track and per effect.
#include <array>
#include <functional>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/task.h"
#include "platform/audio.h"

namespace quiz {

// The button clips by index: Default for confirm and forward buttons, Button2 for close, back and every
// plain click.
enum class SoundButton { Default = 0, Button2 = 1 };

class Music : public engine::Behaviour {
  public:
    enum class Type { None = 0, Home = 1, ListQuest = 2, StartQuest = 3, Bg4 = 4 };
    static constexpr int kTypeCount = 5;
    // How the change-over fades the playing track: this much volume every kFadeStepSeconds.
    static constexpr float kFadeStep = 0.2f;
    static constexpr double kFadeStepSeconds = 0.1;

    static Music* instance;
    // One clip per Type, None's empty; loaded when the behaviour is created and a device is installed.
    std::array<platform::AudioClip, kTypeCount> musicClips{};

    void Awake() override;
    void OnAppPause(bool paused) override;
    ~Music() override;

    // The stored setting "music_enabled" (on when absent).
    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the setting; with `updateMusic`, UpdateSetting.
    static void SetEnabled(bool enabled, bool updateMusic);
    // Enabled: plays the current phase's track; disabled: stops the channel.
    static void UpdateSetting();

    // Plays `type`: None does nothing; the track already playing is not restarted; otherwise the
    // playing track fades out in steps of 0.2 every 0.1 s and the new one starts at full volume, only
    // when music is enabled (a disabled music still records the phase's track). Without a services
    // object the change-over is immediate.
    static void Play(Type type);
    static void Play() { Play(currentType()); }
    static void Stop();
    // Silences the channel without stopping it (the answer judgement, the audience vote). A new screen
    // or a new game undoes it.
    static void Mute();
    static void UnMute();

    static Type currentType();
    static bool muted();
    static bool playing();
    static float volume();
    static std::string_view Name(Type type);
    // Drops the state (tests, a fresh app).
    static void Reset();

  private:
    engine::Task ChangeOver(Type type);
    engine::Connection sceneLoaded_;
};

class Sound : public engine::Behaviour {
  public:
    using Button = SoundButton;
    enum class Others {
        Remove2Answer = 0,
        RightAnswer = 1,
        FailQuestion1 = 2,
        ChangeQuestion = 3,
        AskAudience = 4,
        Warning5s = 5,
        Win = 6,
        Applause = 7,
        WrongAnswer = 8,
        Victory = 9,
        GameOver = 10,
    };
    static constexpr int kButtonCount = 2;
    static constexpr int kOthersCount = 11;

    static Sound* instance;
    std::array<platform::AudioClip, kButtonCount> buttonClips{};
    std::array<platform::AudioClip, kOthersCount> otherClips{};

    void Awake() override;
    void Start() override;
    ~Sound() override;

    // The stored setting "sound_enabled" (on when absent).
    static bool IsEnabled();
    static bool IsMuted() { return !IsEnabled(); }
    // Stores the setting, then UpdateSetting.
    static void SetEnabled(bool enabled);
    // Silences both channels when sound is off, unsilences them when it is on.
    static void UpdateSetting();

    // Every button click sounds through here: the effects channel's volume, then the clip once,
    // overlapping whatever plays. With sound off it plays on the silenced channel, unheard.
    static void PlayButton(Button type, float volume);
    static void Play(Others type, float volume);
    // Any clip once on the effects channel.
    static void Play(platform::AudioClip clip);
    // The second channel: its volume, then the clip once; StopLooping stops it.
    static void PlayLooping(Others type, float volume);
    static void StopLooping();

    static bool effectsMuted();
    static std::string_view Name(Others type);
    static std::string_view Name(Button type);

    // Hears every effect by name, with its volume, and every music change ("music:StartQuest",
    // "music:mute"): for tests and the headless log.
    using Listener = std::function<void(std::string_view name, float volume)>;
    static Listener& listener();
};

// Raised after the music or the sound setting was stored, so every switch that shows one follows.
engine::Event<>& AudioSettingChanged();

// The two players on `node` (the persistent services object).
void AddAudioPlayers(engine::Node& node);

}  // namespace quiz
