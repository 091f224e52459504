/*
 * Runs the house adverts on nodes that Awake builds once and that are afterwards just shown,
 * filled with a phrase and hidden. Dialogs reach the component through the hooks Awake installs.
 * Showing a card marks it as up, raises it above its siblings and starts a task: the countdown of
 * a rewarded card or the delay of an interstitial's close button. Taking a card down records the
 * frame and makes the next advert ready. Both cards and the banner draw on one rotation of
 * phrases.
 */
#include "services/admob_controller.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/task.h"
#include "platform/log.h"
#include "ui/c_utils.h"
#include "ui/config_controller.h"
#include "ui/dialog.h"
#include "ui/phrases.h"
#include "ui/ui_builder.h"

namespace quiz {

// Set in Awake and cleared by the destructor; null while there is no component, which the hooks
// check for.
AdmobController* AdmobController::instance = nullptr;

namespace {
// The same clock name serves the check and the start of the period; with two different names the
// period would never hold an interstitial back.
constexpr const char* kInterstitialClock = "show_ads";
}  // namespace

// The hooks look the instance up on each call instead of capturing this, so a call that comes
// after the component is gone does nothing.
void AdmobController::Awake() {
    instance = this;
    DialogAdverts& hooks = Dialog::Adverts();
    hooks.covering = [] { return instance != nullptr && instance->Covering(); };
    hooks.requestInterstitial = [] {
        if (instance != nullptr) instance->ShowInterstitialAd();
    };
    hooks.showBanner = [] {
        if (instance != nullptr) instance->ShowBannerAd();
    };
    hooks.hideBanner = [] {
        if (instance != nullptr) instance->CloseBannerAd();
    };
    // The nodes must exist before anything is shown: the show methods use the pointers set here
    // without checking them.
    BuildCard();
    BuildInterstitial();
    BuildBanner();
    RequestInterstitial();
    RequestRewardedAd();
}

// An object that is no longer the current instance leaves the hooks alone, since they now serve
// its successor.
AdmobController::~AdmobController() {
    if (instance != this) return;
    instance = nullptr;
    Dialog::Adverts() = DialogAdverts{};
}

// Without closedOnce_ the initial closedFrame_ of 0 would count as a close during frame 0.
bool AdmobController::Covering() const {
    if (ShowingRewardedAd() || ShowingInterstitialAd()) return true;
    return closedOnce_ && engine::Engine::Get().frame() == closedFrame_;
}

void AdmobController::CardClosed() {
    closedOnce_ = true;
    closedFrame_ = engine::Engine::Get().frame();
}

// The counter is shared by the cards and the banner, so with four phrases the picks run 0, 1, 2,
// 3, 0 whichever of them asks. The empty check also keeps the remainder from dividing by zero.
const std::string& AdmobController::NextFeature() {
    static const std::string none;
    if (houseFeatures.empty()) return none;
    return houseFeatures[nextFeature_++ % houseFeatures.size()];
}

void AdmobController::RequestInterstitial() {
    // A house interstitial is at hand at once; the flag keeps the load-then-show rule of a real service.
    interstitialLoaded_ = true;
    platform::LogInfo("HandleInterstitialLoaded event received");
}

// The tests run from the cheapest refusal to the load check, and the clock is set only once the
// card is certain to appear. A refused call therefore never uses up the period.
void AdmobController::ShowInterstitialAd() {
    if (!adsEnabled || interstitialUp_ || ShowingRewardedAd()) return;
    // A negative period in the configuration counts as 0.
    int period = std::max(0, ConfigController::Config().adPeriod);
    if (!CUtils::IsActionAvailable(kInterstitialClock, period, true)) return;
    if (!interstitialLoaded_) {
        RequestInterstitial();
        return;
    }
    interstitialLoaded_ = false;
    CUtils::SetActionTime(kInterstitialClock);
    interstitialText_->SetPhrase(NextFeature());
    // The hidden close button is the lock itself: CloseInterstitialAd refuses while it is
    // inactive, and the timer below lifts that by showing it.
    interstitialClose_->SetActive(false);
    interstitial_->SetActive(true);
    interstitial_->SetAsLastSibling();
    interstitialUp_ = true;
    platform::LogInfo("HandleInterstitialOpened event received");
    interstitialTimer_ = Schedule(interstitialCloseDelay, [this] { interstitialClose_->SetActive(true); });
}

// The test of the button matters for the back key, which arrives here through Update without
// needing a visible button.
void AdmobController::CloseInterstitialAd() {
    if (!interstitialUp_ || !interstitialClose_->activeSelf()) return;
    interstitialUp_ = false;
    interstitial_->SetActive(false);
    CardClosed();
    platform::LogInfo("HandleInterstitialClosed event received");
    RequestInterstitial();
}

// Calling this while the strip is up keeps its phrase and just raises it again; a new phrase is
// taken when it goes from hidden to shown.
void AdmobController::ShowBannerAd() {
    if (!adsEnabled) return;
    if (!banner_->activeSelf()) {
        bannerText_->SetPhrase(NextFeature());
        platform::LogInfo("HandleAdLoaded event received.");
    }
    banner_->SetActive(true);
    banner_->SetAsLastSibling();
    // A full-screen card that is up stays above the strip.
    if (interstitialUp_) interstitial_->SetAsLastSibling();
    // Raised last, so a rewarded card ends up above an interstitial that is up as well.
    if (ShowingRewardedAd()) card_->SetAsLastSibling();
}

void AdmobController::CloseBannerAd() {
    banner_->SetActive(false);
}

// Like the rewarded card: the whole screen, taking every press.
void AdmobController::BuildInterstitial() {
    engine::Node& root = engine::Engine::Get().root();
    engine::Node& card = root.AddChild("Interstitial");
    card.SetPersistent(true);
    card.Stretch();
    card.Add<engine::Image>("background");
    auto& label = ui::AddText(card, "adLabelText", "HouseAdLabel", {0.5f, 0}, {900, 70}, 40, ui::kSilverBlue);
    label.node().SetPosition({0, 150});
    engine::Node& logo = ui::PlaceAt(card, "adLogo", {540, 620}, {560, 560});
    ui::AddPicture(logo, "home_logo");
    auto& feature = ui::AddText(card, "adFeatureText", std::string(), {0.5f, 0}, {920, 360}, 62, ui::kGold);
    feature.node().SetPosition({0, 1150});
    feature.SetFont(engine::FontRole::Bold);
    feature.SetMinFontSize(34);
    interstitialText_ = &feature;
    engine::Node& close = ui::PlaceAt(card, "adCloseButton", {980, 100}, {110, 110});
    close.Add<engine::Image>("button_close");
    close.Add<engine::Button>().AddListener([this] { CloseInterstitialAd(); });
    interstitialClose_ = &close;
    card.SetActive(false);
    interstitial_ = &card;
}

// The strip lies over the bottom of the screen and takes the presses on it, as a real banner does.
void AdmobController::BuildBanner() {
    engine::Node& root = engine::Engine::Get().root();
    engine::Node& strip = root.AddChild("BannerAd");
    strip.SetPersistent(true);
    // Both anchors lie on the bottom edge, from the left corner to the right one, so the width of
    // 0 below means no difference from the screen's width. The pivot at the bottom makes the strip
    // grow upwards by its height.
    strip.SetAnchors({0, 1}, {1, 1});
    strip.SetPivot({0.5f, 1});
    strip.SetSize({0, kBannerHeight});
    strip.Add<engine::Image>("", engine::Color::Hex(0x1A1446));
    engine::Node& rim = ui::PlaceAt(strip, "rim", {540, 2}, {1080, 4});
    ui::AddPicture(rim, "", ui::kGold);
    auto& tag = ui::AddText(strip, "bannerLabel", "HouseAdLabel", {0, 0.5f}, {260, 60}, 30, ui::kSilverBlue);
    tag.node().SetPosition({150, 0});
    tag.SetWrap(false);
    tag.SetMinFontSize(20);
    auto& text = ui::AddText(strip, "bannerText", std::string(), {0, 0.5f}, {760, 130}, 32, ui::kGold);
    // 380 is half the text's width of 760, so a box centred here runs from 300 to 1060, clear of
    // the label on the left.
    text.node().SetPosition({300 + 380, 0});
    text.SetMinFontSize(20);
    bannerText_ = &text;
    strip.SetActive(false);
    banner_ = &strip;
}

// Each advert is a new object with its own events, so listeners added to one are not told about
// the next.
void AdmobController::RequestRewardedAd() {
    rewardedAd = std::make_shared<RewardedAd>();
    platform::LogInfo("HandleRewardedAdLoaded event received");
}

// The card covers the whole screen and takes every press, so nothing under it can be pressed meanwhile.
void AdmobController::BuildCard() {
    engine::Node& root = engine::Engine::Get().root();
    engine::Node& card = root.AddChild("RewardedVideo");
    card.SetPersistent(true);
    card.Stretch();
    card.Add<engine::Image>("background");
    auto& label =
        ui::AddText(card, "videoLabelText", "HouseAdLabel", {0.5f, 0}, {900, 70}, 40, ui::kSilverBlue);
    label.node().SetPosition({0, 150});
    engine::Node& logo = ui::PlaceAt(card, "videoLogo", {540, 620}, {560, 560});
    ui::AddPicture(logo, "home_logo");
    auto& feature =
        ui::AddText(card, "videoFeatureText", std::string(), {0.5f, 0}, {920, 360}, 62, ui::kGold);
    feature.node().SetPosition({0, 1150});
    feature.SetFont(engine::FontRole::Bold);
    feature.SetMinFontSize(34);
    featureText_ = &feature;
    auto& countdown =
        ui::AddText(card, "videoCountdownText", std::string(), {0.5f, 0}, {900, 90}, 52, ui::kLightText);
    countdown.node().SetPosition({0, 1500});
    countdownText_ = &countdown;
    engine::Node& close = ui::PlaceAt(card, "videoCloseButton", {980, 100}, {110, 110});
    close.Add<engine::Image>("button_close");
    close.Add<engine::Button>().AddListener([this] { CloseRewardedAd(); });
    card.SetActive(false);
    card_ = &card;
}

// Only one rewarded card can be up at a time. The advert is marked as not loaded when it is shown,
// so the same object cannot be shown twice.
void AdmobController::ShowRewardedAd() {
    if (rewardedAd == nullptr || !rewardedAd->IsLoaded() || showing_ != nullptr) {
        platform::LogInfo("Rewarded ad is not ready yet");
        return;
    }
    // A second owner: rewardedAd is replaced when this advert ends, while showing_ still names the
    // one on screen.
    showing_ = rewardedAd;
    showing_->loaded = false;
    if (!houseFeatures.empty()) featureText_->SetPhrase(NextFeature());
    card_->SetActive(true);
    card_->SetAsLastSibling();
    platform::LogInfo("HandleRewardedAdOpening event received");
    countdown_ = StartTask(CountDown());
}

void AdmobController::Update(float /*dt*/) {
    // The back key closes a card as its close button does.
    if (!engine::Engine::Get().input().backKeyDown()) return;
    // One press closes one card. The rewarded card goes first because it can open over an
    // interstitial, while an interstitial never opens over it.
    if (showing_ != nullptr) {
        CloseRewardedAd();
    } else if (interstitialUp_) {
        CloseInterstitialAd();
    }
}

// With 5 seconds the text counts 5, 4, 3, 2, 1, one second each, and the reward follows after the
// last. A value of 0 or less skips the loop and earns at once.
engine::Task AdmobController::CountDown() {
    for (int left = rewardedSeconds; left > 0; --left) {
        countdownText_->SetText(TranslateFormat("RewardIn", {std::to_string(left)}));
        co_await engine::Wait(1.0);
    }
    FinishRewardedAd(true);
}

void AdmobController::CloseRewardedAd() {
    if (showing_ == nullptr) return;
    // The countdown is stopped first; left running, it would go on to finish whichever advert was
    // showing by then.
    StopTask(countdown_);
    FinishRewardedAd(false);
}

// Whichever comes first, the end of the countdown or the close button, ends the advert: the other finds
// nothing showing, so a reward is never reported twice.
void AdmobController::FinishRewardedAd(bool earned) {
    // Emptying showing_ first lets a listener open the next advert, which ShowRewardedAd refuses
    // while one is showing. The local pointer keeps this advert and its events alive until both
    // have been raised.
    std::shared_ptr<RewardedAd> ad = std::move(showing_);
    showing_ = nullptr;
    if (ad == nullptr) return;
    card_->SetActive(false);
    CardClosed();
    // The next one is ready before the listeners run, so that one of them may show it at once.
    RequestRewardedAd();
    if (earned) {
        platform::LogInfo("HandleUserEarnedReward event received");
        ad->onUserEarnedReward.Raise();
    }
    platform::LogInfo("HandleRewardedAdClosed event received");
    ad->onAdClosed.Raise();
}

}  // namespace quiz
