#pragma once
// The two app-wide players: Music (one track per game phase) and Sound (button clicks and game effects).
// Until the audio device is wired in, they keep their state and tell an optional listener what would
// play, so that screens can call them now and tests can see what each moment sounds like.
#include <functional>
#include <string_view>

namespace quiz {

// The button clips by index: Default for confirm and forward buttons, Button2 for close, back and every
// plain click.
enum class SoundButton { Default = 0, Button2 = 1 };

class Music {
  public:
    enum class Type { None = 0, Home = 1, ListQuest = 2, StartQuest = 3, Bg4 = 4 };

    // Plays `type` (None does nothing); playing the track already on does not restart it.
    static void Play(Type type);
    static void Play() { Play(currentType()); }
    static void Stop();
    // Silences the channel without stopping it (the answer judgement, the audience vote).
    static void Mute();
    static void UnMute();
    static Type currentType();
    static bool muted();
    // Drops the state (tests, a fresh app).
    static void Reset();
};

class Sound {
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

    // Every button click sounds through here, and so reaches the listener.
    static void PlayButton(Button type, float volume);
    static void Play(Others type, float volume);
    static std::string_view Name(Others type);
    static std::string_view Name(Button type);

    // Hears every effect by name, with its volume, and every music change ("music:StartQuest",
    // "music:mute"): for tests and the headless log.
    using Listener = std::function<void(std::string_view name, float volume)>;
    static Listener& listener();
};

}  // namespace quiz
