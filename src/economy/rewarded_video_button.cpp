/*
 * Plays a rewarded video on a press and shows either the button or the time until the next one.
 * OnClick subscribes to the advert's notices and then shows it; the earned notice stamps the
 * cooldown and sets `earned`, and the close notice turns that flag into one of the two outcome
 * events. RewardedVideoGroup listens to both events and, with a one-second task, redraws from
 * RemainingSeconds, which derives the time from the stored stamp instead of counting down.
 */
#include "economy/rewarded_video_button.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/task.h"
#include "records/protected_prefs.h"
#include "services/admob_controller.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/config_controller.h"
#include "ui/phrases.h"
#include "ui/toast.h"

namespace quiz {
namespace {
// Untranslated, as the advert service words it.
constexpr const char* kNotAvailable = "Ad is not available at the moment";

void ShowToast(const std::string& message) {
    if (Toast::instance != nullptr) Toast::instance->ShowMessage(message, 2);
}
}  // namespace

void RewardedVideoButton::Awake() {
    // Zero or less becomes the configured period, itself held at zero or more; RemainingSeconds
    // needs that, as std::clamp requires a lower bound not above the upper one.
    if (limitTime <= 0) limitTime = std::max(0, ConfigController::Config().rewardedVideoPeriod);
}

void RewardedVideoButton::Start() {
    if (auto* button = node().Get<engine::Button>()) button->AddListener([this] { OnClick(); });
}

int RewardedVideoButton::RemainingSeconds() const {
    if (!CProtectedPrefs::HasKey(adType + "_time")) return 0;
    double stored = CUtils::GetActionTime(adType);
    double now = CUtils::GetCurrentTime();
    if (!std::isfinite(stored) || stored <= 0) return 0;
    double elapsed = now - stored;
    if (elapsed < 0) {
        // The clock went back: the cooldown starts again from now, never longer than one period.
        CUtils::SetActionTime(adType, now);
        elapsed = 0;
    }
    // Part seconds are cut from the elapsed time, so the wait ends only after the full period:
    // with a limit of 300, 12.7 seconds elapsed leave 288 and 299.9 leave 1.
    double left = static_cast<double>(limitTime) - std::trunc(elapsed);
    return static_cast<int>(std::clamp(left, 0.0, static_cast<double>(limitTime)));
}

bool RewardedVideoButton::IsAdAvailable() const {
    AdmobController* ads = AdmobController::instance;
    return ads != nullptr && !ads->ShowingRewardedAd() && ads->rewardedAd != nullptr &&
           ads->rewardedAd->IsLoaded();
}

void RewardedVideoButton::OnClick() {
    if (IsAvailableToShow()) {
        earned = false;
        RewardedAd& ad = *AdmobController::instance->rewardedAd;
        // The three notices are connected before the advert is shown, so that none raised during
        // that call is missed.
        earnedNotice_ = ad.onUserEarnedReward.Connect([this] {
            CUtils::SetActionTime(adType);
            earned = true;
        });
        closedNotice_ = ad.onAdClosed.Connect([this] {
            // The flag is cleared and the notices are dropped before the event goes out, so that a
            // handler starting another video does not have its new connections cut.
            bool paid = std::exchange(earned, false);
            Unsubscribe();
            if (paid) {
                onUserEarnedReward.Raise();
            } else {
                // Closed before its end: the player is told why nothing came.
                ShowToast(Translate("RewardNotEarned"));
                onUserNotEarnedReward.Raise();
            }
        });
        failedNotice_ = ad.onAdFailedToShow.Connect([this] {
            Unsubscribe();
            ShowToast(kNotAvailable);
            onUserNotEarnedReward.Raise();
        });
        AdmobController::instance->ShowRewardedAd();
    } else {
        ShowToast(kNotAvailable);
        onUserNotEarnedReward.Raise();
    }
    Sound::PlayButton(Sound::Button::Default, 0.5f);
}

void RewardedVideoButton::Unsubscribe() {
    earnedNotice_.Disconnect();
    closedNotice_.Disconnect();
    failedNotice_.Disconnect();
}

std::string RewardedVideoGroup::FormatTime(int seconds) {
    seconds = std::max(0, seconds);
    char text[16];
    if (seconds >= 3600) {
        // 3725 seconds give 01:02:05: 3725 / 60 is 62 minutes, and % 60 leaves the 2 past the
        // hour.
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    }
    return text;
}

void RewardedVideoGroup::Start() {
    if (rewardedVideoButton != nullptr) {
        earned_ = rewardedVideoButton->onUserEarnedReward.Connect([this] { HandleUserEarnedReward(); });
        // An advert closed unearned may be watched again at once.
        notEarned_ = rewardedVideoButton->onUserNotEarnedReward.Connect([this] { Refresh(); });
    }
    Refresh();
    StartTask(Tick());
}

engine::Task RewardedVideoGroup::Tick() {
    for (;;) {
        co_await engine::Wait(1.0);
        Refresh();
    }
}

void RewardedVideoGroup::OnAppPause(bool paused) {
    if (!paused) Refresh();
}

void RewardedVideoGroup::Refresh() {
    if (rewardedVideoButton == nullptr) return;
    int left = rewardedVideoButton->RemainingSeconds();
    if (textGroup != nullptr) textGroup->SetActive(left > 0);
    if (timerText != nullptr && left > 0) timerText->SetText(FormatTime(left));
    // With no wait left but no advert loaded, both the button and the timer are hidden.
    if (buttonGroup != nullptr) buttonGroup->SetActive(left == 0 && rewardedVideoButton->IsAdAvailable());
}

}  // namespace quiz
