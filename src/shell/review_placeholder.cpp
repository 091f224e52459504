#include "shell/review_placeholder.h"

#include "engine/engine.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/ui_builder.h"

namespace quiz {

void ReviewPlaceholder::Update(float /*dt*/) {
    // While a dialog is open the back key is left alone, so one press cannot both close the dialog
    // and leave the screen.
    bool dialogOpen = DialogController::instance != nullptr && DialogController::instance->IsDialogShowing();
    if (engine::Engine::Get().input().backKeyDown() && !dialogOpen) OnBackClick();
}

void ReviewPlaceholder::OnBackClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    CUtils::LoadScene(HOME_SCENE, false);
}

void BuildReviewPlaceholder(engine::Node& root) {
    engine::Node& screen = root.AddChild("reviewScreen");
    screen.Stretch();
    screen.Add<engine::Image>("background");
    auto& controller = screen.Add<ReviewPlaceholder>();

    auto& title = ui::AddText(screen, "titleText", "Review", {0.5f, 0.3f}, {900, 160}, 110, ui::kGold);
    title.SetFont(engine::FontRole::Bold);
    title.SetMinFontSize(70);
    auto& message = ui::AddText(screen, "messageText", "ReviewSoon", {0.5f, 0.42f}, {860, 240}, 50);
    message.SetMinFontSize(30);

    ui::AddButton(screen, "backButton", "Back", {0.5f, 0.62f}, {520, 150}, ui::kSecondaryButton)
        .AddListener([&controller] { controller.OnBackClick(); });
    ui::BuildToast(screen);
}

}  // namespace quiz
