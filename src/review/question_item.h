#pragma once
// One row of the review list: the question, its right answer, the answer the player gave, and a delete
// button.
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/widgets.h"
#include "questions/question.h"
#include "review/review_questions.h"

namespace quiz {

class QuestionItem : public engine::Behaviour {
  public:
    engine::Text* questionText = nullptr;
    engine::Text* correctText = nullptr;
    engine::Text* wrongText = nullptr;
    Question question;
    ReviewQuestion reviewQuestion;
    // Raised by the delete button with this row, which then goes.
    std::function<void(QuestionItem&)> onDelete;

    // Fills the texts; the controller calls it once it has given the row its question.
    void Start() override;
    void Fill();
    // 1 to 3 give that answer's text; every other value the fourth's.
    std::string GetAnswerString(int answer) const;
    void UpdateWrongText();
    void OnDeleteClick();

  private:
    bool deleted_ = false;
};

}  // namespace quiz
