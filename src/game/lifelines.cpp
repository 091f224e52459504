// The lifelines: what each one does to the question on screen, and the marks they leave on the answers.
#include "game/lifelines.h"

#include <array>
#include <string>

#include "engine/tween.h"
#include "engine/widgets.h"
#include "experts/sprite_controller.h"
#include "game/game_controller.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"

namespace quiz {

// A spent lifeline is recognised by its button: the click handlers switch it off through
// SetInteractableSupportButton, and a button that is off fails here. A missing node or Button
// counts as unusable too.
bool Lifelines::Usable(engine::Node* support, bool needsNoAnswer) const {
    if (!game_.interactable || (needsNoAnswer && game_.isAnswerSelected)) return false;
    if (!game_.mainScreen->activeInHierarchy()) return false;
    auto* button = support != nullptr ? support->Get<engine::Button>() : nullptr;
    return button != nullptr && button->interactable();
}

// --- fifty-fifty ---

void Lifelines::On5050Click() {
    // Needs four answers left, since two wrong ones are to go and one wrong one must stay beside
    // the right one.
    if (!Usable(game_.support5050, true) || game_.remainAnswerCount < 4) return;
    game_.used5050 = true;
    Sound::Play(Sound::Others::Remove2Answer, 1);
    game_.SetInteractableSupportButton(game_.support5050, false);
    std::array<int, 4> order = {0, 1, 2, 3};
    // Shuffling the indexes and taking the first two wrong ones picks the pair at random. With
    // order 2, 0, 3, 1 and correctAnswer 3, index 2 is skipped (correctAnswer counts from 1), 0
    // and 3 slide out, and 1 and 2 remain.
    CUtils::Shuffle(order);
    int removed = 0;
    for (int i : order) {
        if (i + 1 == game_.question.correctAnswer) continue;
        SlideAnswerOut(i);
        if (++removed == 2) break;
    }
    game_.remainAnswerCount = 2;
}

void Lifelines::SlideAnswerOut(int index) {
    if (index < 0 || index > 3) return;
    engine::Node* button = game_.answerButtons[static_cast<std::size_t>(index)];
    // Marked at once, because the button stays active until the slide ends and GetAnswerIndexes
    // would otherwise still count it.
    leaving_[static_cast<std::size_t>(index)] = true;
    button->Get<engine::Button>()->SetInteractable(false);
    // One canvas width to the side carries the button out of view; it is deactivated only on
    // arrival, so the slide can be seen.
    engine::Tween::MoveLocalX(*button, game_.rootCanvas->RectSize().x, 0.3).OnComplete([button] {
        button->SetActive(false);
    });
}

std::vector<int> Lifelines::GetAnswerIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < 4; ++i) {
        auto at = static_cast<std::size_t>(i);
        // Both conditions are needed: the mark covers an answer still sliding, the active flag one
        // that is already hidden.
        if (game_.answerButtons[at]->activeSelf() && !leaving_[at]) indexes.push_back(i);
    }
    return indexes;
}

// --- the audience ---

void Lifelines::OnAskAudienceClick() {
    if (!Usable(game_.supportAudience, true)) return;
    game_.StopSpeaking();
    Sound::Play(Sound::Others::AskAudience, 1);
    Music::Mute();
    game_.SetInteractableSupportButton(game_.supportAudience, false);
    // The clock stands still until OnAskAudienceDialogClosed releases it.
    game_.countdown.isPaused = true;
    if (DialogController* dialogs = DialogController::instance)
        dialogs->ShowDialog(DialogType::AskAudience, DialogShow::REPLACE_CURRENT);
}

void Lifelines::OnAskAudienceDialogClosed() {
    Countdown& countdown = game_.countdown;
    countdown.isPaused = false;
    Tenths full = Tenths::Seconds(countdown.FullSeconds());
    // The bonus never lifts the clock above its full time: with 30 s in full, 10 s left become 15,
    // but 28 become 30 and not 33.
    countdown.remainTime = std::min(countdown.remainTime + Tenths::Seconds(kAudienceBonusSeconds), full);
    countdown.UpdateTimeProgress();
    Music::UnMute();
}

void Lifelines::ShowAudienceAnswer(const std::array<int, 4>& result) {
    for (std::size_t i = 0; i < 4; ++i) {
        engine::Node* percent = game_.answerButtons[i]->Find("Percent");
        percent->Get<engine::Text>()->SetText(std::to_string(result[i]) + "%");
        percent->SetActive(true);
    }
}

// --- a new question ---

void Lifelines::OnNewQuestionClick() {
    if (!Usable(game_.supportNewQuestion, true)) return;
    // Closes the screen to actions before the delay, so no other lifeline passes Usable while the
    // new question is on its way.
    game_.interactable = false;
    game_.SetInteractableSupportButton(game_.supportNewQuestion, false);
    game_.StopSpeaking();
    Sound::Play(Sound::Others::ChangeQuestion, 1);
    game_.InitNewQuestion();
    // Held in the loading task's handle, so that whatever stops the loading stops this too.
    game_.loadQuestionTask = game_.Schedule(
        kNewQuestionDelay, [this] { game_.loadQuestionTask = game_.StartTask(game_.AnimateLoadQuestion()); });
}

// --- an expert ---

void Lifelines::OnAskExpertClick() {
    // The expert may be asked after an answer was chosen, as long as the screen takes actions.
    if (!Usable(game_.supportExpert, false)) return;
    // The countdown is not paused here, unlike for the audience: the time spent choosing an expert
    // counts.
    game_.StopSpeaking();
    game_.SetInteractableSupportButton(game_.supportExpert, false);
    if (DialogController* dialogs = DialogController::instance)
        dialogs->ShowDialog(DialogType::ChooseExpert, DialogShow::REPLACE_CURRENT);
}

void Lifelines::ShowExpertAnswer(int expertIndex, int expertAnswer) {
    // Answers are named from 1, buttons indexed from 0: answer 3 marks button 2. A number outside
    // 1 to 4 marks nothing.
    if (expertAnswer < 1 || expertAnswer > 4) return;
    engine::Node* icon = game_.answerButtons[static_cast<std::size_t>(expertAnswer - 1)]->Find("ExpertIcon");
    icon->Get<engine::Image>()->SetSprite(SpriteController::ExpertSprite(expertIndex));
    icon->SetActive(true);
}

}  // namespace quiz
