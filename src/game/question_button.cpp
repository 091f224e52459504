/*
 * Recolours a ladder rung by setting one colour on its images and texts, with the tint taken from
 * the current GameController.
 */
#include "game/question_button.h"

#include "game/game_controller.h"

namespace quiz {

void QuestionButton::SetEnabled(bool enabled) {
    engine::Color color = engine::Color::White();
    // With no controller there is no tint to read, so a disabled rung turns white too.
    if (!enabled && GameController::instance != nullptr)
        color = GameController::instance->data.finishQuestionColor;
    for (auto* image : images) image->SetColor(color);
    for (auto* text : texts) text->SetColor(color);
}

}  // namespace quiz
