/*
 * Fills a row's texts from its question and the player's recorded answer, and handles its removal:
 * the owner is told first, then the row is hidden and destroyed.
 */
#include "review/question_item.h"

#include "ui/audio.h"

namespace quiz {

void QuestionItem::Start() {
    Fill();
}

void QuestionItem::Fill() {
    if (questionText != nullptr) questionText->SetText(question.question);
    if (correctText != nullptr) correctText->SetText(GetAnswerString(question.correctAnswer));
    UpdateWrongText();
}

std::string QuestionItem::GetAnswerString(int answer) const {
    switch (answer) {
        case 1:
            return question.answerOne;
        case 2:
            return question.answerTwo;
        case 3:
            return question.answerThree;
        default:
            return question.answerFour;
    }
}

void QuestionItem::UpdateWrongText() {
    if (wrongText != nullptr) wrongText->SetText(GetAnswerString(reviewQuestion.yourAnswer));
}

void QuestionItem::OnDeleteClick() {
    // The row goes at the end of the frame; a second press before then deletes nothing more.
    if (deleted_) return;
    deleted_ = true;
    // Called before the node is touched, so the receiver can still read the row's question and
    // answer.
    if (onDelete) onDelete(*this);
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    // Hidden now because destruction waits for the end of the frame.
    node().SetActive(false);
    node().Destroy();
}

}  // namespace quiz
