#include "services/admob_controller.h"

#include <string>

#include "engine/engine.h"
#include "engine/task.h"
#include "platform/log.h"
#include "ui/dialog.h"
#include "ui/phrases.h"
#include "ui/ui_builder.h"

namespace quiz {

AdmobController* AdmobController::instance = nullptr;

void AdmobController::Awake() {
    instance = this;
    Dialog::Adverts().covering = [] { return instance != nullptr && instance->ShowingRewardedAd(); };
    BuildCard();
    RequestRewardedAd();
}

AdmobController::~AdmobController() {
    if (instance != this) return;
    instance = nullptr;
    Dialog::Adverts().covering = nullptr;
}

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

void AdmobController::ShowRewardedAd() {
    if (rewardedAd == nullptr || !rewardedAd->IsLoaded() || showing_ != nullptr) {
        platform::LogInfo("Rewarded ad is not ready yet");
        return;
    }
    showing_ = rewardedAd;
    showing_->loaded = false;
    if (!houseFeatures.empty()) {
        featureText_->SetPhrase(houseFeatures[nextFeature_ % houseFeatures.size()]);
        ++nextFeature_;
    }
    card_->SetActive(true);
    card_->SetAsLastSibling();
    platform::LogInfo("HandleRewardedAdOpening event received");
    countdown_ = StartTask(CountDown());
}

void AdmobController::Update(float /*dt*/) {
    // The back key closes the card as its close button does.
    if (showing_ != nullptr && engine::Engine::Get().input().backKeyDown()) CloseRewardedAd();
}

engine::Task AdmobController::CountDown() {
    for (int left = rewardedSeconds; left > 0; --left) {
        countdownText_->SetText(TranslateFormat("RewardIn", {std::to_string(left)}));
        co_await engine::Wait(1.0);
    }
    FinishRewardedAd(true);
}

void AdmobController::CloseRewardedAd() {
    if (showing_ == nullptr) return;
    StopTask(countdown_);
    FinishRewardedAd(false);
}

// Whichever comes first, the end of the countdown or the close button, ends the advert: the other finds
// nothing showing, so a reward is never reported twice.
void AdmobController::FinishRewardedAd(bool earned) {
    std::shared_ptr<RewardedAd> ad = std::move(showing_);
    showing_ = nullptr;
    if (ad == nullptr) return;
    card_->SetActive(false);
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
