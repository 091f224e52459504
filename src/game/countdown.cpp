// The countdown of a question: ten ticks a second, the number and the ring, the time-out, and the time
// spent in the background.
#include "game/countdown.h"

#include <algorithm>
#include <cmath>

#include "game/game_controller.h"
#include "records/prefs.h"
#include "ui/c_utils.h"

namespace quiz {

int Countdown::FullSeconds() const {
    return fullSeconds_ > 0 ? fullSeconds_ : game_.data.questionTimer;
}

void Countdown::Reset() {
    // Read at each question; the switch is on the home screen, so a question never sees it change.
    fullSeconds_ = game_.data.questionTimer * (Prefs::RelaxedTimer() ? 2 : 1);
    isPaused = true;
    timerText->SetText(std::to_string(FullSeconds()));
    timerProgress->SetFillAmount(1);
    timerProgress->SetColor(game_.data.circleTimerFromColor);
    Stop();
}

void Countdown::Start() {
    timerTask = game_.StartTask(StartTimer());
}

void Countdown::Stop() {
    game_.StopTask(timerTask);
}

engine::Task Countdown::StartTimer() {
    isPaused = false;
    remainTime = Tenths::Seconds(FullSeconds());
    timerText->SetText(remainTime.ToString());
    auto paused = [this] { return isPaused; };
    auto held = [this] { return game_.HeldByDialog(); };
    co_await engine::Wait(0.1);
    for (;;) {
        // No time passes while the player is in a dialog of their own (the leave dialog).
        co_await engine::WaitWhile(held);
        remainTime -= Tenths::FromTenths(1);
        UpdateTimeProgress();
        co_await engine::WaitWhile(paused);
        if (remainTime == Tenths()) {
            if (!game_.isAnswerSelected) game_.OnTimeUp();
            co_return;
        }
        if (game_.isAnswerSelected) co_return;
        co_await engine::Wait(0.1);
    }
}

void Countdown::UpdateTimeProgress() {
    if (remainTime < Tenths()) remainTime = Tenths();
    if (remainTime.IsWhole()) timerText->SetText(std::to_string(remainTime.WholeSeconds()));
    // Screen data keep the question time positive; a zero would leave the ring empty, not divide by it.
    int full = FullSeconds();
    double fullTenths = full > 0 ? full * 10.0 : 0;
    float fill = fullTenths > 0 ? static_cast<float>(remainTime.tenths() / fullTenths) : 0.0f;
    timerProgress->SetFillAmount(fill);
    timerProgress->SetColor(
        engine::Color::Lerp(game_.data.circleTimerToColor, game_.data.circleTimerFromColor, fill));
}

// In the background the game's clock stands still, so the time away is taken from the device clock.
void Countdown::OnAppPause(bool pause) {
    if (pause) {
        beginOutTime = std::trunc(CUtils::GetCurrentTime());
        return;
    }
    // Halted, or held by the player's dialog: the time away costs nothing either.
    if (isPaused || game_.HeldByDialog()) return;
    // A clock set back (by hand, or at the end of summer time) would give the countdown time it never
    // had: the time away is never negative, and never more than was left.
    double elapsed = std::trunc(CUtils::GetCurrentTime() - beginOutTime);
    Tenths away = std::clamp(Tenths::FromSeconds(elapsed), Tenths(), std::max(remainTime, Tenths()));
    // Drawn again at the next tick, which also times out when nothing is left.
    remainTime -= away;
}

void Countdown::MissingWidgets(std::vector<std::string>& missing) const {
    if (timerText == nullptr) missing.emplace_back("timerText");
    if (timerProgress == nullptr) missing.emplace_back("timerProgress");
}

}  // namespace quiz
