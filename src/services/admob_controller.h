#pragma once
// The advert component: one for the whole run, on the services node that outlives every screen. It owns
// the current rewarded advert and shows it. On the desktop a rewarded advert is a full-screen card of the
// game's own ("house") about one of its features, with a countdown of a few seconds: it is earned only
// when the countdown ends; closing the card before that earns nothing.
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

    void Awake() override;
    ~AdmobController() override;
    void Update(float dt) override;

    // Shows the loaded rewarded advert; logs a warning when none is ready.
    void ShowRewardedAd();
    // The card's close button: before the countdown ends the advert is closed unearned.
    void CloseRewardedAd();
    bool ShowingRewardedAd() const { return showing_ != nullptr; }

  private:
    void BuildCard();
    void RequestRewardedAd();
    void FinishRewardedAd(bool earned);
    engine::Task CountDown();
    engine::Node* card_ = nullptr;
    engine::Text* featureText_ = nullptr;
    engine::Text* countdownText_ = nullptr;
    std::shared_ptr<RewardedAd> showing_;
    engine::TaskHandle countdown_;
    std::size_t nextFeature_ = 0;
};

}  // namespace quiz
