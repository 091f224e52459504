#pragma once
// The advert component: one for the whole run, on the services node that outlives every screen. It owns
// the current rewarded advert, the interstitial and the banner, and shows them. On the desktop every
// advert is the game's own ("house"), about one of its features:
// - a rewarded advert is a full-screen card with a countdown of a few seconds: it is earned only when the
//   countdown ends; closing the card before that earns nothing;
// - an interstitial is a full-screen card that can be closed after two seconds, at most one per
//   `adPeriod` of the configuration (the action clock "show_ads", so the period spans restarts);
// - the banner is a strip along the bottom of the screen.
// With `adsEnabled` off there are no interstitials and no banner; rewarded adverts stay, since the player
// asks for them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/widgets.h"

namespace quiz {

class RewardedAd {
  public:
    bool IsLoaded() const { return loaded; }
    // In this order for a watched advert: earned, then closed. Closed alone when it was not earned.
    engine::Event<> onUserEarnedReward;
    engine::Event<> onAdClosed;
    engine::Event<> onAdFailedToShow;
    bool loaded = true;
};

class AdmobController : public engine::Behaviour {
  public:
    static AdmobController* instance;

    // Seconds a rewarded card must be watched (screen data).
    int rewardedSeconds = 5;
    // The phrases of the features the cards tell about, one card each in turn.
    std::vector<std::string> houseFeatures = {"HouseAdExperts", "HouseAdReview", "HouseAdLifelines",
                                              "HouseAdLanguages"};
    std::shared_ptr<RewardedAd> rewardedAd;
    // Interstitials and the banner; the app sets it from the setting "ads.enabled" (on by default).
    bool adsEnabled = false;
    // Seconds before an interstitial can be closed (screen data).
    float interstitialCloseDelay = 2;
    // Height of the banner strip in screen units; screens keep their buttons above it.
    static constexpr float kBannerHeight = 150;

    void Awake() override;
    ~AdmobController() override;
    void Update(float dt) override;

    // Shows the loaded rewarded advert; logs a warning when none is ready.
    void ShowRewardedAd();
    // The card's close button: before the countdown ends the advert is closed unearned.
    void CloseRewardedAd();
    bool ShowingRewardedAd() const { return showing_ != nullptr; }
    // A card is up, or was closed in this frame: the press or back key that closed it is not also
    // meant for the dialog under it.
    bool Covering() const;

    // Shows an interstitial when the period since the last one has passed and one is loaded; when none
    // is loaded a new one is requested and the clock is left alone, so the next dialog may show it.
    void ShowInterstitialAd();
    // The interstitial's close button; refused until it has been up for interstitialCloseDelay.
    void CloseInterstitialAd();
    bool ShowingInterstitialAd() const { return interstitialUp_; }
    bool InterstitialLoaded() const { return interstitialLoaded_; }
    void ShowBannerAd();
    void CloseBannerAd();
    bool ShowingBannerAd() const { return banner_ != nullptr && banner_->activeSelf(); }

  private:
    void BuildCard();
    void BuildInterstitial();
    void BuildBanner();
    void RequestInterstitial();
    void RequestRewardedAd();
    const std::string& NextFeature();
    void FinishRewardedAd(bool earned);
    engine::Task CountDown();
    engine::Node* card_ = nullptr;
    engine::Text* featureText_ = nullptr;
    engine::Text* countdownText_ = nullptr;
    std::shared_ptr<RewardedAd> showing_;
    engine::TaskHandle countdown_;
    std::size_t nextFeature_ = 0;

    engine::Node* interstitial_ = nullptr;
    engine::Node* interstitialClose_ = nullptr;
    engine::Text* interstitialText_ = nullptr;
    bool interstitialLoaded_ = false;
    bool interstitialUp_ = false;
    engine::TaskHandle interstitialTimer_;

    std::uint64_t closedFrame_ = 0;
    bool closedOnce_ = false;
    void CardClosed();

    engine::Node* banner_ = nullptr;
    engine::Text* bannerText_ = nullptr;
};

}  // namespace quiz
