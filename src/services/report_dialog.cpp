/*
 * Holds the choice as five flags that a press sets together, from which OnValueChanged derives
 * selectedIndex and the state of the text input. The owner sets question before Show, which copies
 * the answers into the labels, and sendReport before Send, which passes the choice on and closes
 * the dialog.
 */
#include "services/report_dialog.h"

#include "engine/engine.h"
#include "ui/audio.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"
#include "ui/toast.h"
#include "ui/ui_builder.h"

namespace quiz {

void ReportDialog::Start() {
    Dialog::Start();
    for (int i = 0; i < 5; ++i) {
        if (toggles[i] == nullptr) continue;
        if (auto* button = toggles[i]->Get<engine::Button>())
            button->AddListener([this, i] { OnToggleClick(i); });
    }
    BindButton("sendReportButton", [this] { Send(); });
}

// The flag is stored even where the row is missing, so the choice does not depend on the nodes.
void ReportDialog::SetOn(int index, bool on) {
    on_[index] = on;
    if (toggles[index] == nullptr) return;
    if (engine::Node* mark = toggles[index]->FindInTree("Checkmark")) mark->SetActive(on);
}

bool ReportDialog::IsOn(int index) const {
    return index >= 0 && index < 5 && on_[index];
}

// Every opening starts with nothing chosen, so neither a choice nor a typed text carries over from
// the question reported before.
void ReportDialog::Show() {
    Dialog::Show();
    selectedIndex = -1;
    if (inputField != nullptr) {
        inputField->SetText("");
        inputField->SetInteractable(false);
    }
    for (int i = 0; i < 5; ++i) SetOn(i, false);
    const std::array<const std::string*, 4> answers{&question.answerOne, &question.answerTwo,
                                                    &question.answerThree, &question.answerFour};
    for (int i = 0; i < 4; ++i) {
        if (labels[i] != nullptr) labels[i]->SetText(*answers[i]);
    }
}

// Pressing the choice that is already on leaves it on, so a choice can be changed but not taken
// back.
void ReportDialog::OnToggleClick(int index) {
    if (!IsOpen(*this)) return;
    for (int i = 0; i < 5; ++i) SetOn(i, i == index);
    OnValueChanged();
}

// With no flag on, selectedIndex keeps its value; OnToggleClick always sets one flag before
// calling this.
void ReportDialog::OnValueChanged() {
    for (int i = 0; i < 5; ++i) {
        if (on_[i]) {
            selectedIndex = i;
            break;
        }
    }
    if (inputField == nullptr) return;
    inputField->SetInteractable(selectedIndex == 4);
    // The other answer is to be typed: the field takes the keys at once.
    if (selectedIndex == 4 && engine::Engine::Exists()) engine::Engine::Get().keyboard().Focus(*inputField);
}

void ReportDialog::Send() {
    if (!IsOpen(*this)) return;
    std::string typed = inputField != nullptr ? inputField->text() : std::string{};
    // With no choice, or the fifth without a text, the press just makes its sound and the dialog
    // stays open for the player to complete.
    if (selectedIndex == -1 || (selectedIndex == 4 && typed.empty())) {
        Sound::PlayButton(Sound::Button::Default, 0.5f);
        return;
    }
    if (Toast::instance != nullptr) Toast::instance->ShowMessage(Translate("Thankyou"), 2);
    // Choosing the answer the game already holds as correct reports nothing, though the player is
    // thanked all the same: with correctAnswer 2, choice 1 gives 2 and is not sent. Choice 4 gives
    // 5, which matches no answer number from 1 to 4.
    if (selectedIndex + 1 != question.correctAnswer && sendReport) sendReport(selectedIndex, typed);
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    Close();
}

ReportDialog& BuildReportDialog(engine::Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Report, {940, 1320});
    b.Title("ReportTitle");
    b.CloseButton();
    std::array<engine::Node*, 5> toggles{};
    std::array<engine::Text*, 4> labels{};
    for (int i = 0; i < 5; ++i) {
        // The rows run from 0.235 to 0.683 of the panel's height. A step is about 148 of its 1320
        // units, so rows of 120 do not touch.
        float y = 0.235f + 0.112f * static_cast<float>(i);
        engine::Node& row = b.panel().AddChild("reportChoice" + std::to_string(i));
        row.SetAnchor({0.5f, y});
        row.SetSize({820, 120});
        row.Add<engine::Image>(ui::kSecondaryButton);
        row.Add<engine::Button>();
        engine::Node& box = row.AddChild("Box");
        box.SetAnchor({0.07f, 0.5f});
        box.SetSize({70, 70});
        ui::AddPicture(box, "toggle_box");
        engine::Node& mark = box.AddChild("Checkmark");
        mark.Stretch();
        ui::AddPicture(mark, "toggle_check");
        // Hidden to agree with the flags, which start as false.
        mark.SetActive(false);
        auto& label = ui::AddText(row, "Label", i == 4 ? "ReportOther" : "", {0.56f, 0.5f}, {680, 100}, 40,
                                  ui::kDarkText);
        label.SetMinFontSize(24);
        toggles[i] = &row;
        // The fifth label keeps its fixed phrase, so it is left out of the labels that Show
        // overwrites with answers.
        if (i < 4) labels[i] = &label;
    }
    engine::Node& field = b.panel().AddChild("reportInput");
    field.SetAnchor({0.5f, 0.79f});
    field.SetSize({820, 110});
    // The field takes presses: a click on it gives it the focus.
    field.Add<engine::Image>("input_field");
    auto& typed = ui::AddText(field, "Text", "", {0.5f, 0.5f}, {780, 90}, 38, ui::kLightText);
    typed.SetMinFontSize(20);
    auto& input = field.Add<engine::TextInput>();
    input.textComponent = &typed;
    engine::BindKeys(b.Button("sendReportButton", "SendReport", {0.5f, 0.92f}, {420, 120}), {"return"});
    auto& dialog = b.Finish<ReportDialog>();
    dialog.toggles = toggles;
    dialog.labels = labels;
    dialog.inputField = &input;
    dialog.enableAd = false;
    return dialog;
}

}  // namespace quiz
