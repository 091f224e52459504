/*
 * Fills the two switches from the stored audio settings at start and writes them back when either
 * answer is clicked. In between, a flip changes only the switch and plays a click; the settings
 * themselves are left alone until SaveSettings runs.
 */
#include "ui/pause_dialog.h"

#include "engine/engine.h"
#include "ui/audio.h"
#include "ui/scene_index.h"

namespace quiz {
namespace {
OnOffSwitch* FindSwitch(engine::Node& root, std::string_view name) {
    engine::Node* n = root.FindInTree(name);
    return n != nullptr ? n->Get<OnOffSwitch>() : nullptr;
}
}  // namespace

bool PauseDialog::MusicSetting() {
    return Music::IsEnabled();
}
bool PauseDialog::SoundSetting() {
    return Sound::IsEnabled();
}

void PauseDialog::Start() {
    YesNoDialog::Start();
    onYesClick = [this] {
        // Saving comes before the load because it reads the switches, which belong to the screen
        // being left.
        SaveSettings();
        if (engine::Engine::Exists()) engine::Engine::Get().scenes().Load(HOME_SCENE);
    };
    onNoClick = [this] { SaveSettings(); };
    if (music == nullptr) music = FindSwitch(node(), "music");
    if (sound == nullptr) sound = FindSwitch(node(), "sound");
    if (music != nullptr) {
        // SetIsOn does not raise onValueChanged, so showing the stored value makes no click sound.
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
    // Stored and heard at once: the music stops or comes back before the dialog has closed.
    if (music != nullptr) Music::SetEnabled(music->isOn(), true);
    if (sound != nullptr) Sound::SetEnabled(sound->isOn());
}

}  // namespace quiz
