#pragma once
// The audience's vote: a chart of one column per answer still on screen, empty for 2.3 s while the
// audience votes, then bars and percentages. When it closes the play screen gets the vote (the
// percentages go onto the answers) and its countdown goes on with 5 s more.
#include <array>
#include <string>

#include "engine/task.h"
#include "engine/widgets.h"
#include "ui/dialog.h"

namespace quiz {

class AskAudienceDialog : public Dialog {
  public:
    static constexpr double kVoteSeconds = 2.3;

    // One child per answer, A to D; a column's first child is its bar, with the text "Image/Score".
    engine::Node* columns = nullptr;
    // Bar sprites: for the largest share (every bar equal to it), and for the others.
    std::string topAnswer = "audience_bar_top";
    std::string remainderAnswer = "audience_bar";
    // The play screen's answers: the first child of child i is answer button i.
    engine::Node* answersTr = nullptr;
    float maxColumnHeight = 520;
    std::array<int, 4> result{};
    // The vote has been taken (ShowResult ran) since the dialog was shown.
    bool hasResult = false;

    // The vote in percent for answers A to D. `correctAnswer` is 1-based; `present` tells which
    // answers are still on screen. The shares add up to 100.
    static std::array<int, 4> Vote(int correctAnswer, int currentQuestion,
                                   const std::array<bool, 4>& present);
    static int GetRemainScore(const std::array<int, 4>& result);

    void Start() override;
    void Show() override;
    // Takes the vote and draws it.
    void ShowResult();
    // Draws `result`: bar heights in proportion to the largest share, which gets the top sprite.
    void DrawResult();
    void Close() override;

  private:
    // Answer i is on screen (and not on its way out).
    bool Present(int i) const;
    engine::Node* Bar(int i) const;
    engine::TaskHandle pending_;
};

AskAudienceDialog& BuildAskAudienceDialog(engine::Node& parent, engine::Node& answersTr);

}  // namespace quiz
