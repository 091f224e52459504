#include "ui/pause_dialog.h"

#include "engine/engine.h"
#include "records/protected_prefs.h"
#include "ui/audio.h"
#include "ui/scene_index.h"

namespace quiz {
namespace {
constexpr std::string_view kMusicKey = "music_enabled";
constexpr std::string_view kSoundKey = "sound_enabled";

OnOffSwitch* FindSwitch(engine::Node& root, std::string_view name) {
    engine::Node* n = root.FindInTree(name);
    return n != nullptr ? n->Get<OnOffSwitch>() : nullptr;
}
}  // namespace

bool PauseDialog::MusicSetting() {
    return CProtectedPrefs::GetBool(kMusicKey, true);
}
bool PauseDialog::SoundSetting() {
    return CProtectedPrefs::GetBool(kSoundKey, true);
}

void PauseDialog::Start() {
    YesNoDialog::Start();
    onYesClick = [this] {
        SaveSettings();
        if (engine::Engine::Exists()) engine::Engine::Get().scenes().Load(HOME_SCENE);
    };
    onNoClick = [this] { SaveSettings(); };
    if (music == nullptr) music = FindSwitch(node(), "music");
    if (sound == nullptr) sound = FindSwitch(node(), "sound");
    if (music != nullptr) {
        music->SetIsOn(MusicSetting());
        musicChanged_ = music->onValueChanged.Connect([this](bool) { OnToggleChanged(); });
    }
    if (sound != nullptr) {
        sound->SetIsOn(SoundSetting());
        soundChanged_ = sound->onValueChanged.Connect([this](bool) { OnToggleChanged(); });
    }
}

void PauseDialog::OnToggleChanged() {
    Sound::PlayButton(Sound::Button::Default, 0.5f);
}

void PauseDialog::SaveSettings() {
    if (music != nullptr) CProtectedPrefs::SetBool(kMusicKey, music->isOn());
    if (sound != nullptr) CProtectedPrefs::SetBool(kSoundKey, sound->isOn());
}

}  // namespace quiz
