/*
 * Keeps action times and the rating flag in the protected store, builds the store and mail
 * addresses from settings, and passes advert and scene requests on. The action methods share one
 * key per action: SetActionTime writes it and the others compare it with GetCurrentTime, so a time
 * passed in must be on the same local scale. Advert calls without a hook and scene calls without
 * an engine do nothing.
 */
#include "ui/c_utils.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "records/protected_prefs.h"
#include "ui/config_controller.h"
#include "ui/dialog.h"
#include "ui/screen_fader.h"

namespace quiz {
namespace {
// "change_background" is stored as "change_background_time"; another suffix would lose the clocks
// already stored.
std::string Key(std::string_view action) {
    return std::string(action) + "_time";
}
}  // namespace

double CUtils::GetCurrentTime() {
    auto& clock = platform::DeviceClock();
    return clock.NowUnixSeconds() + clock.LocalOffsetSeconds();
}

double CUtils::GetCurrentTimeInDays() {
    return GetCurrentTime() / 86400.0;
}

double CUtils::GetCurrentTimeInMills() {
    return GetCurrentTime() * 1000.0;
}

void CUtils::ShowBannerAd() {
    if (auto& show = Dialog::Adverts().showBanner) show();
}

void CUtils::CloseBannerAd() {
    if (auto& hide = Dialog::Adverts().hideBanner) hide();
}

void CUtils::ShowInterstitialAd() {
    if (auto& show = Dialog::Adverts().requestInterstitial) show();
}

bool CUtils::IsActionAvailable(std::string_view action, int period, bool availableFirstTime) {
    std::string key = Key(action);
    // For a period of 600, 599.9 elapsed seconds truncate to 599 and are refused. An expired clock
    // is not restarted here, so the caller sets it after acting.
    if (CProtectedPrefs::HasKey(key)) {
        // Compared as doubles: a corrupt or far-off stored time must not overflow an integer conversion.
        return std::trunc(GetCurrentTime() - CProtectedPrefs::GetDouble(key)) >= period;
    }
    if (availableFirstTime) return true;
    // Gives the next call a time to measure from; without it a caller that waits for true before
    // setting the clock would wait for ever.
    SetActionTime(action);
    return false;
}

void CUtils::SetActionTime(std::string_view action) {
    SetActionTime(action, GetCurrentTime());
}

void CUtils::SetActionTime(std::string_view action, double time) {
    CProtectedPrefs::SetDouble(Key(action), time);
}

double CUtils::GetActionTime(std::string_view action) {
    return CProtectedPrefs::GetDouble(Key(action));
}

double CUtils::GetActionDeltaTime(std::string_view action) {
    std::string key = Key(action);
    // An unset clock reads as 0, which would otherwise make the result the whole time since 1970.
    if (!CProtectedPrefs::HasKey(key)) return 0;
    return GetCurrentTime() - CProtectedPrefs::GetDouble(key);
}

double CUtils::GetActionRemainTime(std::string_view action, int period) {
    std::string key = Key(action);
    if (!CProtectedPrefs::HasKey(key)) return 0;
    // With a period of 600, 250 elapsed seconds leave 350 and 700 leave 0; a clock set back to 100
    // seconds before the stored time gives 700.
    return std::max(0.0, period - (GetCurrentTime() - CProtectedPrefs::GetDouble(key)));
}

void CUtils::RateGame() {
    std::string address = StorePageAddress();
    if (address.empty()) {
        platform::LogInfo("rating: no store page set");
    } else {
        platform::OpenUrl(address);
    }
    SetRateGame();
}

void CUtils::SetRateGame() {
    CProtectedPrefs::SetBool("rate_game", true);
}

bool CUtils::IsGameRated() {
    return CProtectedPrefs::HasKey("rate_game") && CProtectedPrefs::GetBool("rate_game", false);
}

std::string CUtils::StorePageAddress() {
    std::string base = platform::Setting("links.storePageUrl", "QUIZLADDER_STORE_PAGE_URL", "");
    if (base.empty()) return {};
    // One branch is a reference and the other a value, so the conditional makes a temporary, which
    // the const reference keeps alive until the function returns.
    const GameConfig& config = ConfigController::instance != nullptr ? ConfigController::Config()
                                                                     : ConfigController::InitialConfig();
    return base + platform::PercentEncode(config.androidPackageID);
}

std::string CUtils::FeedbackAddress() {
    std::string mail = platform::Setting("links.feedbackMail", "QUIZLADDER_FEEDBACK_MAIL", "");
    if (mail.empty()) return {};
    return "mailto:" + mail;
}

void CUtils::LoadScene(int sceneIndex, bool useScreenFader) {
    if (useScreenFader && ScreenFader::instance != nullptr) {
        ScreenFader::instance->GotoScene(sceneIndex);
        return;
    }
    if (engine::Engine::Exists()) engine::Engine::Get().scenes().Load(sceneIndex);
}

void CUtils::ReloadScene(bool useScreenFader) {
    if (engine::Engine::Exists()) LoadScene(engine::Engine::Get().scenes().current(), useScreenFader);
}

}  // namespace quiz
