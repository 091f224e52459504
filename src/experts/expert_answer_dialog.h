#pragma once
// The chosen expert's answer: a sentence, the letter it names (or none when the expert does not know),
// the expert's name and portrait. Everything is drawn once, when the expert is chosen; when the dialog
// has closed, a named answer gets the expert's portrait on the play screen.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets.h"
#include "experts/expert_manager.h"
#include "ui/dialog.h"

namespace quiz {

// What the expert is asked about: the question on screen.
struct ExpertQuestion {
    int correctAnswer = 1;     // 1 to 4
    int currentQuestion = 1;   // 1 to 15
    std::vector<int> present;  // the answers still on screen, 0-based, ascending
};

// One answer of an expert.
struct ExpertHelp {
    int helpAnswer = 1;    // 1 to 4
    bool hasHelp = false;  // the expert commits to helpAnswer
    std::string helpText;
    // A phrase list was too short for the draw: helpText is a plain sentence of the game's own.
    bool plainSentence = false;
};

class ExpertAnswerDialog : public Dialog {
  public:
    engine::Text* answerText = nullptr;
    engine::Text* expertNameText = nullptr;
    engine::Text* helpText = nullptr;
    engine::Image* image = nullptr;
    // The gold badge that holds the letter; hidden when no letter is named.
    engine::Node* answerBadge = nullptr;

    int helpAnswer = 1;
    bool hasHelp = false;
    int expertIndex = 0;

    // Set by the play screen: the question on screen, and what to do with a named answer.
    std::function<ExpertQuestion()> question;
    std::function<void(int expertIndex, int answer)> onHelp;

    // The chance that the expert names the right answer outright: max(0.3, (1 − 0.05 q)(0.7 + 0.05 s)).
    static float RightChance(int stars, int currentQuestion);
    // Draws the expert's answer. `listA` holds sentences that go with a named answer (its first only
    // with the right one), `listB` sentences for not knowing. Lists too short for the draw give a plain
    // sentence instead.
    static ExpertHelp Draw(int stars, const ExpertQuestion& q, const std::vector<std::string>& listA,
                           const std::vector<std::string>& listB);
    // "A" … "D"; any value other than 1 to 3 is "D".
    static std::string GetAnswerText(int answerIndex);
    // A translation split at "|", each entry trimmed, empty ones left out.
    static std::vector<std::string> SplitPhrases(std::string_view text);

    void Start() override;
    // Draws the answer of `ex` for the question on screen and fills the widgets.
    void InitAnswer(const ExpertInfo& ex);
    void OnCloseComplete() override;

  private:
    // Lists too short for a draw have been named in the log (once for the screen).
    bool warned_ = false;
};

ExpertAnswerDialog& BuildExpertAnswerDialog(engine::Node& parent);

}  // namespace quiz
