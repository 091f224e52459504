#include "shell/settings_dialog.h"

#include <string>

#include "platform/analytics.h"
#include "records/prefs.h"
#include "shell/select_language_dialog.h"
#include "ui/audio.h"
#include "ui/dropdown.h"
#include "ui/phrases.h"
#include "ui/right_to_left_mirror.h"
#include "ui/t_button.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
constexpr engine::Vec2 kPanel = {900, 1240};
constexpr float kEntryHeight = 64;

// A switch row: the label at the left, the switch at the right.
template <class Toggle>
Toggle& AddToggle(ui::DialogBuilder& builder, std::string name, std::string phrase, float y) {
    engine::Node& panel = builder.panel();
    auto& label =
        ui::AddText(panel, name + "Label", std::move(phrase), {0.36f, y}, {panel.size().x * 0.5f, 100}, 50);
    label.SetAlign(engine::HAlign::Left);
    label.SetMinFontSize(32);
    engine::Node& node = panel.AddChild(std::move(name));
    node.SetAnchor({0.74f, y});
    node.SetSize({200, 100});
    node.Add<engine::Image>("switch_on");
    node.Add<engine::Button>();
    return node.Add<Toggle>();
}

// The language row: its label, and the box that opens the list of languages, each in its own name.
Dropdown& AddLanguageList(ui::DialogBuilder& builder, float y) {
    engine::Node& panel = builder.panel();
    // Its text starts where the switch rows' labels start.
    auto& label = ui::AddText(panel, "languageLabel", "Language", {0.282f, y}, {310, 100}, 50);
    label.SetAlign(engine::HAlign::Left);
    label.SetMinFontSize(32);

    engine::Node& box = panel.AddChild("languageDropdown");
    box.SetAnchor({0.69f, y});
    box.SetSize({420, 110});
    box.Add<engine::Image>("language_button");
    box.Add<engine::Button>();
    engine::Node& caption = box.AddChild("label");
    caption.Stretch(16);
    caption.SetPosition({-14, 0});
    auto& captionText = caption.Add<engine::Text>(std::string(), 46, engine::Color::White());
    captionText.SetFont(engine::FontRole::Bold);
    captionText.SetWrap(false);
    captionText.SetMinFontSize(28);
    engine::Node& arrow = box.AddChild("arrow");
    arrow.SetAnchor({0.88f, 0.5f});
    arrow.SetSize({40, 40});
    ui::AddPicture(arrow, "dropdown_arrow");

    // The open list lies over the whole panel, inside it, so that a press on it is a press inside.
    const auto& order = LanguageOrder();
    engine::Node& list = panel.AddChild("languageList");
    list.SetAnchor({0.5f, 0.5f});
    list.SetSize({640, kEntryHeight * static_cast<float>(order.size()) + 36});
    list.Add<engine::Image>("dialog_panel").SetSlicedEnds(72, 72);
    auto& dropdown = box.Add<Dropdown>();
    for (std::size_t i = 0; i < order.size(); ++i) {
        engine::Node& entry = list.AddChild("languageEntry" + std::to_string(i));
        entry.SetAnchor({0.5f, 0});
        entry.SetPosition({0, 18 + kEntryHeight * (static_cast<float>(i) + 0.5f)});
        entry.SetSize({580, kEntryHeight - 6});
        entry.Add<engine::Image>("play_rung_normal");
        entry.Add<engine::Button>();
        engine::Node& name = entry.AddChild("label");
        name.Stretch(4);
        auto& text = name.Add<engine::Text>(LanguageAutonym(order[i]), 40, engine::Color::White());
        text.SetWrap(false);
        text.SetMinFontSize(26);
        dropdown.entries.push_back(&entry);
    }
    list.SetActive(false);
    dropdown.caption = &captionText;
    dropdown.list = &list;
    return dropdown;
}

// "More time to answer": the relaxed timer, stored in the profile.
class RelaxedTimerToggle : public SettingToggle {
  public:
    void OnButtonClick() override {
        SettingToggle::OnButtonClick();
        Prefs::SetRelaxedTimer(IsOn());
    }

  protected:
    bool Setting() const override { return Prefs::RelaxedTimer(); }
};
}  // namespace

void SettingsDialog::Start() {
    Dialog::Start();
    BindButton("closeButton", [this] { OnCloseClick(); });
    if (dropdown != nullptr) {
        dropdownChanged_ = dropdown->onValueChanged.Connect([this](int entry) { DropdownChanged(entry); });
    }
}

void SettingsDialog::Show() {
    Dialog::Show();
    langIndex = Prefs::LanguageIndex();
    if (dropdown != nullptr) {
        dropdown->Expand(false);
        // Shows what is stored; a stored index the list lacks shows entry 1 and changes nothing.
        dropdown->SetValueWithoutNotify(GetDropdownIndex(langIndex));
    }
}

int SettingsDialog::GetDropdownIndex(int languageIndex) const {
    for (std::size_t i = 0; i < languageIndexes.size(); ++i) {
        if (languageIndexes[i] == languageIndex) return static_cast<int>(i);
    }
    return 1;
}

void SettingsDialog::DropdownChanged(int entry) {
    if (entry < 0 || entry >= static_cast<int>(languageIndexes.size())) return;
    Prefs::SetLanguageIndex(languageIndexes[static_cast<std::size_t>(entry)]);
    SetLanguage(Prefs::GetLanguage(Prefs::LanguageIndex()));
}

void SettingsDialog::Close() {
    Dialog::Close();
    if (dropdown != nullptr) dropdown->Expand(false);
    // Changed and changed back is no change: the caches stay and nothing is reported.
    if (Prefs::LanguageIndex() == langIndex) return;
    if (emptyQuestionCaches) emptyQuestionCaches();
    platform::LogEvent("SelectLanguage_" + Prefs::GetLanguage());
    langIndex = Prefs::LanguageIndex();
}

void SettingsDialog::OnCloseClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Close();
}

SettingsDialog& BuildSettingsDialog(engine::Node& parent) {
    ui::DialogBuilder builder(parent, DialogType::Settings, kPanel);
    builder.Title("Settings").node().SetAnchor({0.5f, 0.073f});
    auto& music = AddToggle<ButtonMusicToggle>(builder, "musicToggle", "Music", 0.40f);
    auto& sound = AddToggle<ButtonSoundToggle>(builder, "soundToggle", "Sound", 0.555f);
    AddToggle<RelaxedTimerToggle>(builder, "relaxedTimerToggle", "MoreTimeToAnswer", 0.71f);
    AddToggle<ButtonMCToggle>(builder, "mcToggle", "HostVoiceSwitch", 0.865f);
    builder.CloseButton();
    // Last, so that the open list lies over the rows.
    auto& languages = AddLanguageList(builder, 0.25f);
    // Arabic reads each row from the right: its label there, its switch or list at the left.
    builder.panel().Add<RightToLeftMirror>();
    auto& dialog = builder.Finish<SettingsDialog>();
    dialog.dropdown = &languages;
    dialog.languageIndexes = LanguageOrder();
    dialog.musicToggle = &music;
    dialog.soundToggle = &sound;
    return dialog;
}

}  // namespace quiz
