#include "shell/settings_dialog.h"

#include <string>

#include "ui/audio.h"
#include "ui/t_button.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
// A switch row: the label at the left, the switch at the right.
template <class Toggle>
Toggle& AddToggle(ui::DialogBuilder& builder, std::string name, std::string phrase, float y) {
    engine::Node& panel = builder.panel();
    auto& label =
        ui::AddText(panel, name + "Label", std::move(phrase), {0.36f, y}, {panel.size().x * 0.5f, 100}, 50);
    label.SetAlign(engine::HAlign::Left);
    engine::Node& node = panel.AddChild(std::move(name));
    node.SetAnchor({0.74f, y});
    node.SetSize({200, 100});
    node.Add<engine::Image>("switch_on");
    node.Add<engine::Button>();
    return node.Add<Toggle>();
}
}  // namespace

void SettingsDialog::Start() {
    Dialog::Start();
    BindButton("closeButton", [this] { OnCloseClick(); });
}

void SettingsDialog::OnCloseClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Close();
}

SettingsDialog& BuildSettingsDialog(engine::Node& parent) {
    ui::DialogBuilder builder(parent, DialogType::Settings, {900, 580});
    builder.Title("Settings");
    auto& music = AddToggle<ButtonMusicToggle>(builder, "musicToggle", "Music", 0.43f);
    auto& sound = AddToggle<ButtonSoundToggle>(builder, "soundToggle", "Sound", 0.70f);
    builder.CloseButton();
    auto& dialog = builder.Finish<SettingsDialog>();
    dialog.musicToggle = &music;
    dialog.soundToggle = &sound;
    return dialog;
}

}  // namespace quiz
