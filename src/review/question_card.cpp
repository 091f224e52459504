/*
 * Takes one answer and judges it in two stages. A press locks the choice and schedules the
 * judgement, which sets the sprites, plays the sound and raises one of the two callbacks;
 * FinishAnswer reaches the same judgement early.
 */
#include "review/question_card.h"

#include "ui/audio.h"
#include "ui/timer.h"

namespace quiz {

void QuestionCard::Start() {
    Fill();
}

void QuestionCard::Fill() {
    auto set = [](engine::Text* text, const std::string& value) {
        if (text != nullptr) text->SetText(value);
    };
    set(questionText, question.question);
    set(answerOneText, question.answerOne);
    set(answerTwoText, question.answerTwo);
    set(answerThreeText, question.answerThree);
    set(answerFourText, question.answerFour);
}

engine::Image* QuestionCard::ImageOf(int index) const {
    if (index < 0 || index >= static_cast<int>(answerButtons.size())) return nullptr;
    engine::Button* button = answerButtons[static_cast<std::size_t>(index)];
    return button != nullptr ? button->node().Get<engine::Image>() : nullptr;
}

void QuestionCard::OnAnswerClick(int index) {
    if (answered || index < 0 || index > 3) return;
    answered = true;
    chosen_ = index;
    if (auto* image = ImageOf(index)) image->SetSprite(selectedSprite);
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Timer::Schedule(this, kJudgeDelay, [this] { Judge(); });
}

void QuestionCard::FinishAnswer() {
    if (answered && !judged_) Judge();
}

void QuestionCard::Judge() {
    // FinishAnswer does not cancel the timer, so the judgement can be asked for twice; without
    // this check the callback would run again for the same answer.
    if (judged_) return;
    judged_ = true;
    // Buttons count from 0 and answers from 1: the third button stores 2 and matches a
    // correctAnswer of 3.
    bool right = question.correctAnswer == chosen_ + 1;
    if (right) {
        Sound::Play(Sound::Others::RightAnswer, 1);
        if (auto* image = ImageOf(chosen_)) image->SetSprite(rightSprite);
        if (onAnswerRight) onAnswerRight(question);
        return;
    }
    Sound::Play(Sound::Others::WrongAnswer, 1);
    if (auto* image = ImageOf(chosen_)) image->SetSprite(wrongSprite);
    // A correctAnswer outside 1 to 4 gives no image here, and only the wrong mark shows.
    if (auto* image = ImageOf(question.correctAnswer - 1)) image->SetSprite(rightSprite);
    if (onAnswerWrong) onAnswerWrong(question, chosen_ + 1);
}

}  // namespace quiz
