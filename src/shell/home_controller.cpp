/*
 * Drives the home screen by turning button presses into dialogs, the leaderboard or the review
 * scene, and by polling the back key each frame. Awake and Start run the BaseController steps
 * first, then add the home screen's own. Dialogs open through DialogController; without one, none
 * opens.
 */
#include "shell/home_controller.h"

#include "engine/engine.h"
#include "platform/analytics.h"
#include "platform/leaderboard.h"
#include "records/prefs.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/phrases.h"
#include "ui/timer.h"
#include "ui/toast.h"

namespace quiz {
namespace {
constexpr double kQuitWindowMs = 2000;
constexpr double kLanguageDialogDelay = 0.1;

void Show(DialogType type) {
    if (auto* controller = DialogController::instance)
        controller->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}
}  // namespace

HomeController* HomeController::instance = nullptr;

HomeController::HomeController() {
    // Set before Start, where BaseController plays whatever `music` holds.
    music = Music::Type::Home;
}

void HomeController::Awake() {
    BaseController::Awake();
    instance = this;
}

HomeController::~HomeController() {
    if (instance == this) instance = nullptr;
}

void HomeController::Start() {
    BaseController::Start();
    SetLanguage(Prefs::GetLanguage());
    if (!Prefs::IsChooseLanguage()) {
        Timer::Schedule(this, kLanguageDialogDelay, [] { Show(DialogType::SelectLanguage); });
    }
    if (questionBankUpkeep) questionBankUpkeep();
}

void HomeController::Update(float /*dt*/) {
    if (engine::Engine::Get().input().backKeyDown()) OnBackKey();
}

// Only presses made while no dialog is open count: a press that closes a dialog does not arm the quit.
void HomeController::OnBackKey() {
    if (DialogController::instance != nullptr && DialogController::instance->IsDialogShowing()) return;
    double now = CUtils::GetCurrentTimeInMills();
    // A press at 10000 ms shows the hint and sets lastTime; one at 11500 quits, as 1500 is under
    // 2000. One at 12000 is too late: it shows the hint again and starts a new window.
    if (now - lastTime < kQuitWindowMs) {
        engine::Engine::Get().Quit();
        return;
    }
    if (Toast::instance != nullptr) Toast::instance->ShowMessage(Translate("PressBackToQuit"), 2);
    lastTime = now;
}

void HomeController::OnPlayClick() {
    ShowBetDialog();
}

void HomeController::ShowBetDialog() {
    Show(DialogType::Bet);
}

void HomeController::ShowSettings() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Show(DialogType::Settings);
}

void HomeController::ShowExpertDialog() {
    Show(DialogType::Expert);
}

void HomeController::ShowStatisticDialog() {
    Show(DialogType::Statistic);
}

void HomeController::ShowLeaderboard() {
    if (auto* boards = platform::Leaderboards()) boards->ShowLeaderboard();
    // Logged even when no leaderboard service is available.
    platform::LogEvent("Show_Leaderboard", {{"language", Prefs::GetLanguage()}});
}

void HomeController::OnShopClick(int index) {
    // The shop is fetched before it is shown so that its pager can be turned first; without a
    // controller or a shop dialog the click has no effect.
    auto* controller = DialogController::instance;
    Dialog* shop = controller != nullptr ? controller->GetDialog(DialogType::Shop) : nullptr;
    if (shop == nullptr) return;
    if (turnShopPage) turnShopPage(*shop, index);
    controller->ShowDialog(shop, DialogShow::REPLACE_CURRENT);
}

void HomeController::OnReviewClick() {
    CUtils::LoadScene(REVIEW_SCENE, false);
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    platform::LogEvent("Home_Review", {{"language", Prefs::GetLanguage()}});
}

}  // namespace quiz
