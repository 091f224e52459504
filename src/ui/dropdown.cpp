/*
 * Keeps a selected position and makes the list and the box show it. Start wires the box to open or
 * close the list and each entry to select itself. Selections go through SetValueWithoutNotify,
 * which clamps the index and has Refresh recolour the labels and copy the selected one to the
 * caption.
 */
#include "ui/dropdown.h"

#include <algorithm>

#include "ui/audio.h"
#include "ui/phrases.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
engine::Text* LabelOf(engine::Node* entry) {
    engine::Node* label = entry != nullptr ? entry->Find("label") : nullptr;
    return label != nullptr ? label->Get<engine::Text>() : nullptr;
}
}  // namespace

void Dropdown::Start() {
    if (auto* box = node().Get<engine::Button>()) {
        box->AddListener([this] {
            Sound::PlayButton(Sound::Button::Button2, 0.5f);
            Expand(!expanded());
        });
    }
    // Null entries and those without a button are skipped but keep their position, so `i` stays
    // the value to select.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* button = entries[i] != nullptr ? entries[i]->Get<engine::Button>() : nullptr;
        if (button == nullptr) continue;
        button->AddListener([this, i] {
            Sound::PlayButton(Sound::Button::Button2, 0.5f);
            Expand(false);
            SetValue(static_cast<int>(i));
        });
    }
    // An option named by a phrase shows in the box in the new language too.
    languageChanged_ = LanguageChanged().Connect([this] { Refresh(); });
    Refresh();
}

void Dropdown::SetValue(int index) {
    int before = value_;
    SetValueWithoutNotify(index);
    // Compared after clamping: with three entries and 2 selected, SetValue(7) ends at 2 again and
    // raises nothing.
    if (value_ != before) onValueChanged.Raise(value_);
}

void Dropdown::SetValueWithoutNotify(int index) {
    // The size is cast before the subtraction, so an empty list gives -1 and takes the branch to
    // 0; std::clamp needs an upper bound not below the lower.
    int last = static_cast<int>(entries.size()) - 1;
    value_ = last < 0 ? 0 : std::clamp(index, 0, last);
    Refresh();
}

void Dropdown::Expand(bool open) {
    if (list != nullptr) list->SetActive(open);
}

void Dropdown::Refresh() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (auto* label = LabelOf(entries[i]))
            label->SetColor(static_cast<int>(i) == value_ ? ui::kGold : engine::Color::White());
    }
    auto* selected = value_ < static_cast<int>(entries.size())
                         ? LabelOf(entries[static_cast<std::size_t>(value_)])
                         : nullptr;
    if (caption != nullptr && selected != nullptr) caption->SetText(selected->text());
}

}  // namespace quiz
