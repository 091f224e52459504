#include "ui/audio.h"

#include <array>
#include <string>

namespace quiz {
namespace {
struct MusicState {
    Music::Type current = Music::Type::None;
    bool muted = false;
};
MusicState& State() {
    static MusicState state;
    return state;
}
constexpr std::array<std::string_view, 5> kTrackNames = {"None", "Home", "ListQuest", "StartQuest", "Bg4"};
constexpr std::array<std::string_view, 11> kEffectNames = {
    "Remove2Answer", "RightAnswer", "FailQuestion1", "ChangeQuestion", "AskAudience", "Warning5s",
    "Win",           "Applause",    "WrongAnswer",   "Victory",        "GameOver"};
void Tell(std::string_view name, float volume) {
    if (auto& listen = Sound::listener()) listen(name, volume);
}
}  // namespace

void Music::Play(Type type) {
    if (type == Type::None || type == State().current) return;
    State().current = type;
    Tell(std::string("music:") + std::string(kTrackNames[static_cast<int>(type)]), 1);
}

void Music::Stop() {
    State().current = Type::None;
    Tell("music:stop", 1);
}

void Music::Mute() {
    State().muted = true;
    Tell("music:mute", 1);
}

void Music::UnMute() {
    State().muted = false;
    Tell("music:unmute", 1);
}

Music::Type Music::currentType() {
    return State().current;
}
bool Music::muted() {
    return State().muted;
}
void Music::Reset() {
    State() = MusicState{};
}

std::string_view Sound::Name(Others type) {
    auto i = static_cast<std::size_t>(type);
    return i < kEffectNames.size() ? kEffectNames[i] : std::string_view("?");
}

std::string_view Sound::Name(Button type) {
    return type == Button::Default ? "Default" : "Button2";
}

void Sound::PlayButton(Button type, float volume) {
    Tell(Name(type), volume);
}

void Sound::Play(Others type, float volume) {
    Tell(Name(type), volume);
}

Sound::Listener& Sound::listener() {
    static Listener listener;
    return listener;
}

}  // namespace quiz
