/*
 * Builds the language picker and handles its presses. The builder creates one button for each
 * entry of LanguageOrder() and copies that order into languageIndexes, so a button's sibling
 * position is what ties a press to a language index. Start wires the listeners and marks the
 * stored language, a press stores and applies another, and the end of closing writes the current
 * index back. Start reads languageButtons and languageIndexes, so both must be set before it runs.
 */
#include "shell/select_language_dialog.h"

#include <array>
#include <string>

#include "engine/widgets.h"
#include "platform/analytics.h"
#include "records/prefs.h"
#include "ui/audio.h"
#include "ui/phrases.h"
#include "ui/timer.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
constexpr double kHighlightDelay = 0.2;
constexpr engine::Vec2 kPanel = {900, 1400};
constexpr engine::Vec2 kButton = {390, 124};

// Gives null when the button has no "label" child or that child has no Text, and Colour then
// leaves the button alone.
engine::Text* LabelOf(engine::Node& button) {
    engine::Node* label = button.Find("label");
    return label != nullptr ? label->Get<engine::Text>() : nullptr;
}
}  // namespace

const std::vector<int>& LanguageOrder() {
    // Each entry is an index into the names of LanguageAutonym: position 0 holds 3, Deutsch, and
    // position 10 holds 0, the Arabic name. The values must therefore change together with that
    // table.
    static const std::vector<int> order = {3, 1, 7, 2, 5, 4, 9, 10, 8, 6, 0, 11};
    return order;
}

const char* LanguageAutonym(int languageIndex) {
    static constexpr std::array<const char*, Prefs::LANGUAGE_COUNT> names = {
        "العربية", "English", "Français",   "Deutsch",   "Magyar", "Italiano",
        "Русский", "Español", "Tiếng Việt", "Português", "Română", "हिन्दी"};
    // An index outside the table falls back to "English", so the caller gets a usable string for
    // any int.
    if (languageIndex < 0 || languageIndex >= Prefs::LANGUAGE_COUNT) return names[1];
    return names[static_cast<std::size_t>(languageIndex)];
}

void SelectLanguageDialog::Start() {
    Dialog::Start();
    BindButton("closeButton", [this] { OnCloseClick(); });
    BindButton("okButton", [this] { OnCloseClick(); });
    if (languageButtons == nullptr) return;
    int stored = Prefs::LanguageIndex();
    const auto& children = languageButtons->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::Node& child = *children[i];
        if (auto* button = child.Get<engine::Button>())
            button->AddListener([this, &child] { OnButtonClick(child); });
        // The size check covers a container with more children than languageIndexes has entries;
        // the extra ones are not marked as stored.
        if (i < languageIndexes.size() && languageIndexes[i] == stored) {
            Colour(child, true);
            // The label turns gold at once, while the highlight is placed and shown only after the
            // delay. The callback holds the child by reference, so the button must still exist
            // when it runs.
            Timer::Schedule(this, kHighlightDelay, [this, &child] { MoveHighlight(child); });
        }
    }
}

void SelectLanguageDialog::OnButtonClick(engine::Node& button) {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    if (languageButtons == nullptr) return;
    std::size_t position = button.siblingIndex();
    for (auto& child : languageButtons->children()) Colour(*child, child.get() == &button);
    MoveHighlight(button);
    // A button without an entry in languageIndexes is still coloured and highlighted, but the
    // stored language stays as it was.
    if (position >= languageIndexes.size()) return;
    // The index is stored first because the next line reads it back from Prefs to find the
    // language to apply.
    Prefs::SetLanguageIndex(languageIndexes[position]);
    SetLanguage(Prefs::GetLanguage(Prefs::LanguageIndex()));
}

void SelectLanguageDialog::OnCloseClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Close();
    platform::LogEvent("SelectLanguage_" + Prefs::GetLanguage());
}

void SelectLanguageDialog::OnCloseComplete() {
    // The language shown becomes a choice, derived or not, and the dialog is not asked for again.
    Prefs::SetLanguageIndex(Prefs::LanguageIndex());
    Dialog::OnCloseComplete();
}

// Copies the button's anchors, pivot and position but not its size, so the highlight keeps the
// larger size the builder gave it.
void SelectLanguageDialog::MoveHighlight(const engine::Node& button) {
    if (highlight == nullptr) return;
    highlight->SetAnchors(button.anchorMin(), button.anchorMax());
    highlight->SetPivot(button.pivot());
    highlight->SetPosition(button.position());
    highlight->SetActive(true);
}

void SelectLanguageDialog::Colour(engine::Node& button, bool selected) {
    if (auto* label = LabelOf(button)) label->SetColor(selected ? ui::kGold : engine::Color::White());
}

SelectLanguageDialog& BuildSelectLanguageDialog(engine::Node& parent) {
    ui::DialogBuilder builder(parent, DialogType::SelectLanguage, kPanel);
    engine::Node& panel = builder.panel();
    auto& title = builder.Title("SelectLanguageTitle");
    title.node().SetAnchor({0.5f, 0.075f});

    // Two columns of six; the container has the panel's rectangle, so the highlight beside it takes a
    // button's place as it stands.
    engine::Node& grid = panel.AddChild("languageButtons");
    grid.Stretch();
    const auto& order = LanguageOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Button 7, for example, gets row 3, the right column at x = 0.73 and y = 0.215 + 0.112 *
        // 3 = 0.551.
        std::size_t row = i / 2;  // two to a row
        float x = i % 2 == 0 ? 0.27f : 0.73f;
        float y = 0.215f + 0.112f * static_cast<float>(row);
        engine::Node& button = grid.AddChild("languageButton" + std::to_string(i));
        button.SetAnchor({x, y});
        button.SetSize(kButton);
        button.Add<engine::Image>("language_button");
        button.Add<engine::Button>();
        engine::Node& label = button.AddChild("label");
        label.Stretch(14);
        auto& text = label.Add<engine::Text>(LanguageAutonym(order[i]), 50, engine::Color::White());
        text.SetFont(engine::FontRole::Bold);
        text.SetWrap(false);
        text.SetMinFontSize(30);
    }
    engine::Node& highlight = panel.AddChild("highlight");
    // 24 units more than the button each way, 414 by 148, so that a rim shows around it.
    highlight.SetSize({kButton.x + 24, kButton.y + 24});
    ui::AddPicture(highlight, "language_highlight");
    highlight.SetActive(false);

    builder.Button("okButton", "Ok", {0.5f, 0.9f}, {420, 130});
    builder.CloseButton();
    auto& dialog = builder.Finish<SelectLanguageDialog>();
    dialog.enableAd = false;  // the first start asks for a language before anything else
    dialog.languageButtons = &grid;
    dialog.highlight = &highlight;
    dialog.languageIndexes = order;
    return dialog;
}

}  // namespace quiz
