#pragma once
// One card of the review replay: a question and its four answers. The first press answers it: the chosen
// button shows as chosen, and half a second later it turns right (green), or wrong (red) with the right
// one in green, and the card tells the screen.
#include <array>
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/widgets.h"
#include "questions/question.h"

namespace quiz {

class QuestionCard : public engine::Behaviour {
  public:
    static constexpr double kJudgeDelay = 0.5;

    engine::Text* questionText = nullptr;
    engine::Text* answerOneText = nullptr;
    engine::Text* answerTwoText = nullptr;
    engine::Text* answerThreeText = nullptr;
    engine::Text* answerFourText = nullptr;
    // In answer order; each carries an Image.
    std::array<engine::Button*, 4> answerButtons{};
    std::string normalSprite = "answer_button";
    std::string selectedSprite = "play_answer_chosen";
    std::string rightSprite = "play_answer_right";
    std::string wrongSprite = "play_answer_wrong";
    Question question;
    std::function<void(const Question&)> onAnswerRight;
    // With the answer chosen, 1 to 4.
    std::function<void(const Question&, int yourAnswer)> onAnswerWrong;
    bool answered = false;

    // Writes the question and its answers into the texts.
    void Start() override;
    void Fill();
    void OnAnswerClick(int index);
    // Judges an answer still waiting for its half second at once: the card is about to go (Next, Exit,
    // the way home), and what the player answered must still count.
    void FinishAnswer();

  private:
    void Judge();
    engine::Image* ImageOf(int index) const;
    int chosen_ = -1;
    bool judged_ = false;
};

}  // namespace quiz
