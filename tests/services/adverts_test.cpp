#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "economy/shop_dialog.h"
#include "platform/clock.h"
#include "services/admob_controller.h"
#include "support/home_harness.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/dialog_state.h"
#include "ui/scene_index.h"
#include "ui/toast.h"

namespace quiz {
namespace {

// The home screen with adverts switched on (the shipped adPeriod of 120 s) and a device clock that
// moves only when told.
struct Adverts {
    explicit Adverts(bool enabled = true) {
        platform::Services().clock = clock;
        ads().adsEnabled = enabled;
    }
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(1.8e9);
    support::HomeHarness home;
    static AdmobController& ads() { return *AdmobController::instance; }
    // Game time and the device clock together.
    void Pass(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) {
            home.Frame();
            clock->Advance(1.0 / 60);
        }
    }
    // Opens the statistics dialog, lets it finish opening, and says whether an interstitial came up.
    bool OpenDialog() {
        EXPECT_TRUE(home.Click("showStatisticDialogButton"));
        Pass(0.6);
        return ads().ShowingInterstitialAd();
    }
    void CloseInterstitial() {
        Pass(2.1);
        EXPECT_TRUE(home.Click("adCloseButton"));
        Pass(0.1);
    }
    void CloseDialog() {
        EXPECT_TRUE(home.Click("okButton"));
        Pass(0.6);
    }
};

TEST(Interstitial, AtMostOnePerPeriodAndTheFirstAtOnce) {
    Adverts ads;
    ASSERT_TRUE(ads.OpenDialog());
    double first = CUtils::GetActionTime("show_ads");
    ads.CloseInterstitial();
    ads.CloseDialog();
    // Dialogs opened 30 s apart: the next interstitial only once 120 s have passed since the first.
    std::vector<bool> shown;
    for (int i = 1; i <= 4; ++i) {
        ads.Pass(first + 30 * i - CUtils::GetCurrentTime());
        shown.push_back(ads.OpenDialog());
        if (shown.back()) ads.CloseInterstitial();
        ads.CloseDialog();
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true}));
}

TEST(Interstitial, ClosesOnlyAfterTwoSecondsAndTheDialogUnderItTakesNoPress) {
    Adverts ads;
    ASSERT_TRUE(ads.OpenDialog());
    EXPECT_FALSE(ads.home.Visible("adCloseButton"));
    ads.home.engine.input().QueueBack();
    ads.Pass(1.5);
    EXPECT_TRUE(Adverts::ads().ShowingInterstitialAd());
    ads.Pass(0.6);
    // Once it can be closed the back key closes it, and not the dialog under it as well.
    ads.home.engine.input().QueueBack();
    ads.Pass(0.1);
    EXPECT_FALSE(Adverts::ads().ShowingInterstitialAd());
    EXPECT_TRUE(IsOpen(*DialogController::instance->GetDialog(DialogType::Statistic)));
}

TEST(Interstitial, NoneOverTheShopAndNoneWhenAdvertsAreOff) {
    {
        Adverts ads;
        ads.home.Click("coinShopButton");
        ads.Pass(0.6);
        EXPECT_FALSE(Adverts::ads().ShowingInterstitialAd());
    }
    Adverts off(false);
    EXPECT_FALSE(off.OpenDialog());
    EXPECT_FALSE(Adverts::ads().ShowingBannerAd());
    // The player's own videos stay.
    off.CloseDialog();
    off.home.Click("coinShopButton");
    off.Pass(0.6);
    ASSERT_TRUE(off.home.Click("coinVideoButton"));
    EXPECT_TRUE(Adverts::ads().ShowingRewardedAd());
}

TEST(Banner, ComesWithItsDialogAndGoesWithItOrWithTheShopOrANewScreen) {
    Adverts ads;
    ads.OpenDialog();
    ads.CloseInterstitial();
    EXPECT_TRUE(Adverts::ads().ShowingBannerAd());
    ads.CloseDialog();
    EXPECT_FALSE(Adverts::ads().ShowingBannerAd());

    CUtils::ShowBannerAd();
    ads.home.Click("coinShopButton");
    ads.Pass(0.6);
    EXPECT_FALSE(Adverts::ads().ShowingBannerAd());

    CUtils::ShowBannerAd();
    CUtils::LoadScene(HOME_SCENE, false);
    ads.Pass(0.2);
    EXPECT_FALSE(Adverts::ads().ShowingBannerAd());
}

// A video closed before its end says why nothing came.
TEST(RewardedVideo, ClosedEarlyTellsThePlayer) {
    Adverts ads(false);
    ads.home.Click("coinShopButton");
    ads.Pass(0.6);
    ASSERT_TRUE(ads.home.Click("coinVideoButton"));
    ads.Pass(1);
    ASSERT_TRUE(ads.home.Click("videoCloseButton"));
    ads.Pass(0.1);
    ASSERT_NE(Toast::instance, nullptr);
    EXPECT_TRUE(Toast::instance->isShowing);
    EXPECT_EQ(Toast::instance->messageTransform->text(), "Watch the video to its end to get the reward");
}

}  // namespace
}  // namespace quiz
