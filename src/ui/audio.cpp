/*
 * Plays music and effects through three channels whose state sits in one static AudioState, kept
 * up to date even when there is no audio device. The Music and Sound components load their clips
 * in Awake; the static calls then change the channels, and each channel passes its changes on to
 * the device. A new track goes through Play, which fades the old one in a task before switching,
 * while effects start at once. The on/off settings live in CProtectedPrefs, and the setters store
 * a value before applying it.
 */
#include "ui/audio.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "records/protected_prefs.h"

namespace quiz {
namespace {
constexpr std::string_view kMusicKey = "music_enabled";
constexpr std::string_view kSoundKey = "sound_enabled";
constexpr std::string_view kClipsResource = "screens/audio.json";

// These names are indexed by the enum value and are also the keys looked up in the clip resource,
// so their order must follow the enum and their spelling the resource.
constexpr std::array<std::string_view, Music::kTypeCount> kTrackNames = {"None", "Home", "ListQuest",
                                                                         "StartQuest", "Bg4"};
constexpr std::array<std::string_view, Sound::kButtonCount> kButtonNames = {"Default", "Button2"};
constexpr std::array<std::string_view, Sound::kOthersCount> kEffectNames = {
    "Remove2Answer", "RightAnswer", "FailQuestion1", "ChangeQuestion", "AskAudience", "Warning5s",
    "Win",           "Applause",    "WrongAnswer",   "Victory",        "GameOver"};

// A channel as the game sees it; the device, when there is one, mirrors it.
struct Channel {
    platform::AudioChannel id;
    platform::AudioClip clip = 0;
    bool playing = false;
    float volume = 1;
    bool muted = false;

    // The state is recorded before the device is asked for, so playing() answers the same with or
    // without one. Volume and mute are left alone: a muted channel stays muted when a new clip
    // starts.
    void Start(platform::AudioClip c, bool loop) {
        clip = c;
        playing = true;
        if (auto* device = platform::AudioDevice()) device->Play(id, c, loop);
    }
    void Stop() {
        playing = false;
        if (auto* device = platform::AudioDevice()) device->Stop(id);
    }
    void SetVolume(float v) {
        volume = v;
        if (auto* device = platform::AudioDevice()) device->SetVolume(id, v);
    }
    void SetMuted(bool m) {
        muted = m;
        if (auto* device = platform::AudioDevice()) device->SetMuted(id, m);
    }
};

struct AudioState {
    Channel music{platform::AudioChannel::Music};
    Channel effects{platform::AudioChannel::Effects};
    Channel second{platform::AudioChannel::Second};
    Music::Type current = Music::Type::None;
};
AudioState& State() {
    static AudioState state;
    return state;
}

// Reports a request to the listener, if one is set. Callers do this whether or not a clip exists
// or the setting is on, so a report does not prove that anything was heard.
void Tell(std::string_view name, float volume) {
    if (auto& listen = Sound::listener()) listen(name, volume);
}

// The clip files of one group of screen data ("music", "buttons", "effects"), loaded on the device in
// the order of `names`; a name without a file gets no clip, and the missing ones are logged once. A
// track's file is read only when it starts playing (the device logs one it cannot read).
template <std::size_t N>
void LoadClips(std::string_view group, const std::array<std::string_view, N>& names, bool stream,
               std::array<platform::AudioClip, N>& clips) {
    auto* device = platform::AudioDevice();
    if (device == nullptr) return;
    auto text = platform::ReadResource(kClipsResource);
    // Parsing runs without exceptions: malformed text gives a value that is not an object, `files`
    // stays null, and the names then end up in the missing list instead of stopping the start.
    auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const nlohmann::json* files = nullptr;
    if (json.is_object()) {
        auto it = json.find(std::string(group));
        if (it != json.end() && it->is_object()) files = &*it;
    }
    std::string missing;
    for (std::size_t i = 0; i < N; ++i) {
        // The "None" track has no file by design, so it is not reported as missing.
        if (names[i] == "None") continue;
        const nlohmann::json* file = nullptr;
        if (files != nullptr) {
            auto it = files->find(std::string(names[i]));
            if (it != files->end() && it->is_string()) file = &*it;
        }
        if (file != nullptr && stream) {
            // A track is read when it starts playing: only the one playing is in memory.
            clips[i] = device->LoadStream(
                [name = file->get<std::string>()] { return platform::ReadResource(name); });
            continue;
        }
        auto bytes = file != nullptr ? platform::ReadResource(file->get<std::string>()) : std::nullopt;
        if (!bytes) {
            missing += (missing.empty() ? "" : ", ") + std::string(names[i]);
            continue;
        }
        clips[i] = device->Load(std::move(*bytes), false);
    }
    if (!missing.empty()) platform::LogError("audio: no clip for " + std::string(group) + " " + missing);
}

// Step 2 and 3 of a change-over: the new track from the start at full volume, started only when music
// is enabled.
void SwitchTrack(Music::Type type) {
    Channel& channel = State().music;
    // Stopping comes first, so that undoing the mute and the faded volume is not heard on the old
    // track.
    channel.Stop();
    channel.SetMuted(false);
    channel.SetVolume(1);
    platform::AudioClip clip =
        Music::instance != nullptr ? Music::instance->musicClips[static_cast<int>(type)] : 0;
    // The clip and the type are recorded even when music is disabled; UpdateSetting can then start
    // the right track once it is enabled.
    channel.clip = clip;
    if (Music::IsEnabled()) channel.Start(clip, true);
    State().current = type;
}
}  // namespace

Music* Music::instance = nullptr;
Sound* Sound::instance = nullptr;

void Music::Awake() {
    instance = this;
    LoadClips("music", kTrackNames, true, musicClips);
    // A mute left over from a finished game must not outlive it: any new screen starts heard.
    if (engine::Engine::Exists()) {
        // Unmutes only a muted channel, so the listener hears of no unmute that did not happen.
        sceneLoaded_ = engine::Engine::Get().scenes().loaded.Connect([](int) {
            if (State().music.muted) UnMute();
        });
    }
}

void Music::OnAppPause(bool paused) {
    // Only the device is paused; the channels keep their recorded state, so playing() stays true
    // meanwhile.
    if (auto* device = platform::AudioDevice()) device->SetPaused(paused);
}

Music::~Music() {
    // If another Music has taken over as instance, destroying this one must not clear the pointer
    // to it.
    if (instance == this) instance = nullptr;
}

bool Music::IsEnabled() {
    return CProtectedPrefs::GetBool(kMusicKey, true);
}

void Music::SetEnabled(bool enabled, bool updateMusic) {
    // Stored first, because UpdateSetting reads the setting back. With `updateMusic` false, the
    // music keeps playing or stays silent until something else changes it.
    CProtectedPrefs::SetBool(kMusicKey, enabled);
    if (updateMusic) UpdateSetting();
    AudioSettingChanged().Raise();
}

void Music::UpdateSetting() {
    if (IsEnabled()) {
        // Play returns at once when no track has been chosen yet or the current one is already
        // playing, so applying the setting twice does not restart the music.
        Play(currentType());
    } else {
        State().music.Stop();
        Tell("music:stop", 1);
    }
}

void Music::Play(Type type) {
    if (type == Type::None) return;
    // The same track is skipped only while it plays; after Stop it can be asked for again and
    // starts from the beginning.
    if (type == State().current && State().music.playing) return;
    Tell(std::string("music:") + std::string(Name(type)), 1);
    if (instance != nullptr) {
        // The fade needs an instance to run its task on. Without one the change happens at once,
        // with no clip to play.
        instance->StartTask(instance->ChangeOver(type));
    } else {
        SwitchTrack(type);
    }
}

// Lowers the old track by kFadeStep per wait until its volume is below 0.1, then lets SwitchTrack
// stop it and restore full volume. When nothing is playing, the switch comes without a wait.
// currentType() still names the old track during the fade.
engine::Task Music::ChangeOver(Type type) {
    Channel& channel = State().music;
    if (channel.playing) {
        while (channel.volume >= 0.1f) {
            channel.SetVolume(channel.volume - kFadeStep);
            co_await engine::Wait(kFadeStepSeconds);
        }
    }
    SwitchTrack(type);
}

void Music::Stop() {
    State().music.Stop();
    Tell("music:stop", 1);
}

void Music::Mute() {
    State().music.SetMuted(true);
    Tell("music:mute", 1);
}

void Music::UnMute() {
    State().music.SetMuted(false);
    Tell("music:unmute", 1);
}

Music::Type Music::currentType() {
    return State().current;
}
bool Music::muted() {
    return State().music.muted;
}
bool Music::playing() {
    return State().music.playing;
}
float Music::volume() {
    return State().music.volume;
}

std::string_view Music::Name(Type type) {
    auto i = static_cast<std::size_t>(type);
    return i < kTrackNames.size() ? kTrackNames[i] : std::string_view("?");
}

void Music::Reset() {
    // Puts the channels and the current track back to their initial values without telling the
    // device or the listener; the loaded clips stay with the instance.
    State() = AudioState{};
}

void Sound::Awake() {
    instance = this;
    LoadClips("buttons", kButtonNames, false, buttonClips);
    LoadClips("effects", kEffectNames, false, otherClips);
    // Applied after loading, so both effect channels already carry the right mute before the first
    // clip is played.
    UpdateSetting();
}

// The setting is applied again when the player starts, as the stored value may have changed since.
void Sound::Start() {
    UpdateSetting();
}

Sound::~Sound() {
    if (instance == this) instance = nullptr;
}

bool Sound::IsEnabled() {
    return CProtectedPrefs::GetBool(kSoundKey, true);
}

void Sound::SetEnabled(bool enabled) {
    CProtectedPrefs::SetBool(kSoundKey, enabled);
    UpdateSetting();
    AudioSettingChanged().Raise();
}

void Sound::UpdateSetting() {
    // Turning sound off mutes the two effect channels instead of blocking playback, so clips still
    // start silently and playing calls need no check of the setting.
    bool off = !IsEnabled();
    State().effects.SetMuted(off);
    State().second.SetMuted(off);
}

void Sound::PlayButton(Button type, float volume) {
    // The volume is set before the clip starts, so that it begins at the right loudness. Buttons
    // and effects share this channel and thus its volume.
    State().effects.SetVolume(volume);
    auto i = static_cast<std::size_t>(type);
    if (instance != nullptr && i < instance->buttonClips.size())
        State().effects.Start(instance->buttonClips[i], false);
    Tell(Name(type), volume);
}

void Sound::Play(Others type, float volume) {
    State().effects.SetVolume(volume);
    auto i = static_cast<std::size_t>(type);
    // Without an instance or with a type outside the table nothing starts, but the listener is
    // still told.
    if (instance != nullptr && i < instance->otherClips.size())
        State().effects.Start(instance->otherClips[i], false);
    Tell(Name(type), volume);
}

void Sound::Play(platform::AudioClip clip) {
    // Uses the volume left by the last button or effect, and does not report to the listener.
    State().effects.Start(clip, false);
}

void Sound::PlayLooping(Others type, float volume) {
    // Uses the second channel, which has its own volume and clip, so effects played meanwhile do
    // not replace it and StopLooping can end it alone.
    State().second.SetVolume(volume);
    auto i = static_cast<std::size_t>(type);
    if (instance != nullptr && i < instance->otherClips.size())
        State().second.Start(instance->otherClips[i], false);
    Tell(Name(type), volume);
}

void Sound::StopLooping() {
    State().second.Stop();
}

bool Sound::effectsMuted() {
    return State().effects.muted;
}

std::string_view Sound::Name(Others type) {
    auto i = static_cast<std::size_t>(type);
    return i < kEffectNames.size() ? kEffectNames[i] : std::string_view("?");
}

std::string_view Sound::Name(Button type) {
    auto i = static_cast<std::size_t>(type);
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view("?");
}

Sound::Listener& Sound::listener() {
    // Returned by reference, so a caller installs a listener by assigning to it; until then it is
    // empty and Tell skips it.
    static Listener listener;
    return listener;
}

// Raised by both setters after the new value is stored and any requested update is applied, so a
// subscriber that reads the setting sees the new one.
engine::Event<>& AudioSettingChanged() {
    static engine::Event<> event;
    return event;
}

void AddAudioPlayers(engine::Node& node) {
    node.Add<Music>();
    node.Add<Sound>();
}

}  // namespace quiz
