#pragma once
// The report of a question the player thinks is wrong: four choices for the answers and a fifth with a
// free text ("reportChoice0" … "reportChoice4", "reportInput", "sendReportButton"). Exactly one choice
// stays on once one was chosen; the text input is enabled only with the fifth, which gives it the focus.
// Send is the default button: Enter presses it, also from the text input.
#include <array>
#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"
#include "questions/question.h"
#include "ui/dialog.h"

namespace quiz {

class ReportDialog : public Dialog {
  public:
    engine::TextInput* inputField = nullptr;
    std::array<engine::Node*, 5> toggles{};
    std::array<engine::Text*, 4> labels{};
    Question question;
    int selectedIndex = -1;
    // Sends the report: the choice (0-4) and the typed text.
    std::function<void(int selectedIndex, const std::string& otherAnswer)> sendReport;

    void Start() override;
    void Show() override;
    void OnValueChanged();
    void Send();
    // The player presses a choice: it goes on and every other goes off.
    void OnToggleClick(int index);
    bool IsOn(int index) const;

  private:
    void SetOn(int index, bool on);
    std::array<bool, 5> on_{};
};

// The dialog under `parent`, hidden.
ReportDialog& BuildReportDialog(engine::Node& parent);

}  // namespace quiz
