#pragma once
// The four lifelines of the question screen, each usable once per game: fifty-fifty takes two wrong
// answers away, the audience votes (the countdown halts meanwhile and gets 5 s back), a new question
// replaces the one on screen, and an expert of the player's names an answer (the countdown runs on).
// A part of the play screen's controller.
#include <array>
#include <vector>

#include "engine/node.h"

namespace quiz {

class GameController;

class Lifelines {
  public:
    explicit Lifelines(GameController& game) : game_(game) {}
    Lifelines(const Lifelines&) = delete;
    Lifelines& operator=(const Lifelines&) = delete;

    static constexpr double kNewQuestionDelay = 0.5;
    static constexpr int kAudienceBonusSeconds = 5;

    void On5050Click();
    void OnAskAudienceClick();
    void OnNewQuestionClick();
    void OnAskExpertClick();

    // The audience dialog closed: the countdown goes on with the bonus, and the music comes back.
    void OnAskAudienceDialogClosed();
    // Writes the vote onto the answer buttons' "Percent" labels.
    void ShowAudienceAnswer(const std::array<int, 4>& result);
    // The expert's portrait on the answer it named (1 to 4).
    void ShowExpertAnswer(int expertIndex, int expertAnswer);

    // The answers still on screen, 0 to 3, ascending. An answer sliding away (fifty-fifty, a continue)
    // is no longer counted, although its button stays active until the slide ends.
    std::vector<int> GetAnswerIndexes() const;
    // Slides answer `index` out of the screen and hides it; it takes no more clicks.
    void SlideAnswerOut(int index);
    // A question is set up: every answer is back.
    void ResetQuestion() { leaving_ = {}; }

  private:
    // The shared guard: the question screen takes actions, the lifeline is not spent, and (for all but
    // the expert) the question has not been answered or timed out.
    bool Usable(engine::Node* support, bool needsNoAnswer) const;

    GameController& game_;
    std::array<bool, 4> leaving_{};
};

}  // namespace quiz
