/*
 * Builds the voice dialog's widgets in code and reports its outcome when it closes.
 * BuildSelectVoiceDialog lays out the list, the install hints and the switch, and returns pointers
 * through which the catalogue later fills, resizes and shows them. Show and Close work as a pair:
 * the first notes the host-voice setting, the second compares it with the stored one.
 */
#include "voice/select_voice_dialog.h"

#include "platform/analytics.h"
#include "records/prefs.h"
#include "ui/audio.h"
#include "ui/ui_builder.h"

namespace quiz {

void SelectVoiceDialog::Start() {
    Dialog::Start();
    BindButton("closeButton", [this] {
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
}

void SelectVoiceDialog::Show() {
    Dialog::Show();
    // Taken anew at each showing, as the baseline for Close.
    mcEnabled = Prefs::MCEnabled();
}

void SelectVoiceDialog::Close() {
    Dialog::Close();
    std::string language = Prefs::GetLanguage();
    // With no entries in the list there was no voice to choose, so no voice is reported.
    if (voiceScrollRect != nullptr && voiceScrollRect->EntryCount() > 0)
        platform::LogEvent("Voice_" + language, {{"voice_name", Prefs::VoiceDisplayName()}});
    bool enabled = Prefs::MCEnabled();
    // Only the end state counts: a switch turned off and on again while the dialog was open
    // reports nothing.
    if (enabled != mcEnabled) platform::LogEvent("MCEnabled_" + language, {{"is_enabled", enabled}});
}

SelectVoiceWidgets BuildSelectVoiceDialog(engine::Node& parent) {
    constexpr float kWidth = 900;
    ui::DialogBuilder b(parent, DialogType::SelectVoice, {kWidth, 680});
    engine::Node& panel = b.panel();
    // The frame grows and shrinks with the list, so everything in it stands at a fixed distance from
    // its top.
    panel.SetName("frameSelectVoice");
    SelectVoiceWidgets w;
    w.frameSelectVoice = &panel;

    engine::Node& title = ui::PlaceAt(panel, "title", {kWidth / 2, 80}, {kWidth - 260, 100});
    auto& titleText = title.Add<engine::Text>(std::string(), 60, ui::kGold);
    titleText.SetFont(engine::FontRole::Bold);
    titleText.SetMinFontSize(32);
    titleText.SetPhrase("SelectVoiceTitle");
    b.CloseButton();

    engine::Node& row = ui::PlaceAt(panel, "mcRow", {kWidth / 2, 190}, {kWidth - 140, 100});
    auto& label = ui::AddText(row, "mcLabel", "HostVoiceSwitch", {0.36f, 0.5f}, {520, 90}, 48);
    label.SetAlign(engine::HAlign::Left);
    label.SetMinFontSize(28);
    engine::Node& toggle = row.AddChild("mcToggle");
    toggle.SetAnchor({0.86f, 0.5f});
    toggle.SetSize({200, 100});
    // The first picture is provisional: the toggle's start hook looks up this image on its own
    // node and sets the sprite for the stored setting.
    toggle.Add<engine::Image>("switch_on");
    toggle.Add<engine::Button>();
    w.mcToggle = &toggle.Add<ButtonMCToggle>();

    // The list's top stays under the switch; its height is set for the voices it holds.
    engine::Node& list = panel.AddChild("voiceScrollRect");
    // Anchor and pivot both sit at the top edge, so a new height moves only the bottom. The switch
    // row is centred at 190 and 100 high, so it ends at 240, 10 above the list.
    list.SetAnchor({0.5f, 0});
    list.SetPivot({0.5f, 0});
    list.SetPosition({0, 250});
    list.SetSize({kWidth - 140, 380});
    auto& scroll = list.Add<ScrollList>();
    scroll.content = &list.AddChild("content");
    scroll.spacing = 16;
    w.voiceScrollRect = &scroll;

    // Never shown: the catalogue reads only its size for new entries. It hangs on the panel and
    // not on the list's content, so clearing the list leaves it alone.
    engine::Node& entry = panel.AddChild("voiceEntryTemplate");
    entry.SetSize({kWidth - 180, 110});
    entry.SetActive(false);
    w.entryTemplate = &entry;

    // Both hints take the same place, from 260 to 520, because the catalogue shows at most one of
    // them at a time. The settings button starts below them at 580.
    auto hint = [&](const char* name, const char* phrase) {
        auto& text = ui::AddText(panel, name, phrase, {0.5f, 0}, {kWidth - 140, 260}, 44);
        text.node().SetPivot({0.5f, 0});
        text.node().SetPosition({0, 260});
        text.SetMinFontSize(28);
        text.node().SetActive(false);
        return &text.node();
    };
    w.installLangMsg1 = hint("installLangMsg1", "InstallLangMsg1");
    w.installLangMsg2 = hint("installLangMsg2", "InstallLangMsg2");
    engine::Button& settings =
        ui::AddButton(panel, "installLangBtnSetting", "InstallLangButton", {0.5f, 0}, {520, 130});
    settings.node().SetPivot({0.5f, 0});
    settings.node().SetPosition({0, 580});
    settings.node().SetActive(false);
    w.installLangBtnSetting = &settings.node();

    w.dialog = &b.Finish<SelectVoiceDialog>();
    w.dialog->enableAd = false;  // opened during a question
    // Close asks this list for its entry count.
    w.dialog->voiceScrollRect = &scroll;
    return w;
}

}  // namespace quiz
