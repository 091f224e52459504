/*
 * Draws one voice entry and stores its voice when clicked. No entry keeps a selected flag: each
 * compares its `realName` with the stored name whenever it refreshes. A click therefore stores
 * first and then refreshes the whole list, which also unmarks the previous choice.
 */
#include "voice/voice_button.h"

#include "records/prefs.h"
#include "ui/ui_builder.h"

namespace quiz {

void VoiceButton::SetName(std::string name) {
    displayName = std::move(name);
    if (label != nullptr) label->SetText(displayName);
}

bool VoiceButton::selected() const {
    return realName == Prefs::VoiceName();
}

void VoiceButton::Refresh() {
    if (label != nullptr) label->SetColor(selected() ? kSelected : kNormal);
}

void VoiceButton::Start() {
    MyButton::Start();
    Refresh();
}

void VoiceButton::OnButtonClick() {
    MyButton::OnButtonClick();
    Prefs::SetVoiceName(realName);
    Prefs::SetVoiceDisplayName(displayName);
    if (engine::Node* list = node().parent()) {
        // The loop includes this entry itself, and passes over children that are not voice
        // entries.
        for (const auto& sibling : list->children()) {
            if (auto* entry = sibling->Get<VoiceButton>()) entry->Refresh();
        }
    }
    // Last, so that the callback already finds the new voice stored.
    if (onChosen) onChosen();
}

VoiceButton& AddVoiceButton(engine::Node& content, std::string name, engine::Vec2 size, std::string realName,
                            std::string displayName) {
    engine::Node& node = content.AddChild(std::move(name));
    node.SetSize(size);
    node.Add<engine::Image>(ui::kSecondaryButton, engine::Color::White(0.18f));
    node.Add<engine::Button>();
    auto& text = ui::AddText(node, "label", {}, {0.5f, 0.5f}, {size.x - 60, size.y - 16}, 44);
    text.SetMinFontSize(28);
    auto& entry = node.Add<VoiceButton>();
    // The label comes before SetName, which writes its text, and `realName` before Refresh, which
    // compares it.
    entry.label = &text;
    entry.realName = std::move(realName);
    entry.SetName(std::move(displayName));
    // Marked from the first frame, before its start hook.
    entry.Refresh();
    return entry;
}

}  // namespace quiz
