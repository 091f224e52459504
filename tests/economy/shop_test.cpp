/*
 * Drives the shop through a simulated home screen and checks what ends up in the two balances,
 * where currency 0 is coins and 1 is rubies. A Shop has its own device clock, purchase store and
 * analytics recorder, and tests press its widgets by name. Rewards from videos and packs pass
 * through the claim dialog, while ruby exchanges change the balances without it. The expected sums
 * build on a new profile's 500 coins and 10 rubies. The kill test works on a profile on disk
 * instead.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "economy/claim_dialog.h"
#include "economy/currency_controller.h"
#include "economy/rewarded_video_button.h"
#include "economy/shop_dialog.h"
#include "platform/clock.h"
#include "platform/desktop/install_stores.h"
#include "platform/desktop/test_store.h"
#include "platform/store.h"
#include "records/protected_prefs.h"
#include "services/admob_controller.h"
#include "support/home_harness.h"
#include "support/play_harness.h"
#include "ui/c_utils.h"
#include "ui/dialog_state.h"
#include "ui/toast.h"

namespace quiz {
namespace {

// The home screen with a device clock that moves only when told.
struct Shop {
    // The members are built before this body runs, so the home screen already exists when its
    // clock, store and analytics are replaced. That still comes before a test can open the shop.
    explicit Shop(bool testStore = false) {
        platform::Services().clock = clock;
        platform::Services().purchases = std::make_shared<platform::desktop::TestStore>(testStore);
        platform::Services().analytics = analytics;
    }
    std::shared_ptr<support::RecordingAnalytics> analytics = std::make_shared<support::RecordingAnalytics>();
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& event : analytics->events) names.push_back(event.name);
        return names;
    }
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(1.8e9);
    support::HomeHarness home;
    ShopDialog& Open(int page) {
        home.Click(page == 0 ? "coinShopButton" : "rubyShopButton");
        home.Advance(0.5);
        return *home.controller().GetDialog<ShopDialog>(DialogType::Shop);
    }
    // Watches the card for `seconds` (to its end when that is long enough).
    void Watch(double seconds) {
        // Frames and the device clock move in step, so code that counts frames and code that reads
        // the clock see the same time pass. Rounding gives whole frames: 5.2 s is 312 and 0.5 s is
        // 30.
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) {
            home.Frame();
            clock->Advance(1.0 / 60);
        }
    }
    ClaimDialog& Claim() { return *home.controller().GetDialog<ClaimDialog>(DialogType::Claim); }
};

struct ExchangeCase {
    const char* name;
    int rubies;
    int row;
    bool paid;
    int coinsAfter;
    int rubiesAfter;
};

class Exchange : public testing::TestWithParam<ExchangeCase> {};

// Rubies are set by hand while coins stay at the starting 500, so coinsAfter is 500 plus what the
// row gives. In Plenty, row 2 takes 20 of 30 rubies and gives 3000 coins, which leaves 10 and
// 3500.
TEST_P(Exchange, PaysRubiesForCoinsTogetherOrNotAtAll) {
    const ExchangeCase& c = GetParam();
    Shop shop;
    CurrencyController::SetBalance(1, c.rubies);
    ShopDialog& dialog = shop.Open(0);
    ASSERT_TRUE(shop.home.Click("exchange" + std::to_string(c.row) + "/exchangeButton"));
    shop.home.Advance(0.2);
    EXPECT_EQ(CurrencyController::GetBalance(0), c.coinsAfter);
    EXPECT_EQ(CurrencyController::GetBalance(1), c.rubiesAfter);
    bool toast = Toast::instance != nullptr && Toast::instance->isShowing;
    EXPECT_EQ(toast, !c.paid);
    if (toast) {
        EXPECT_EQ(Toast::instance->messageTransform->text(), "Not enough rubies");
    }
    EXPECT_TRUE(IsOpen(dialog));
}

INSTANTIATE_TEST_SUITE_P(Cases, Exchange,
                         testing::Values(ExchangeCase{"Exact", 5, 0, true, 1000, 0},
                                         ExchangeCase{"OneShort", 9, 1, false, 500, 9},
                                         ExchangeCase{"Plenty", 30, 2, true, 3500, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy killed right after an exchange has both halves on disk: the rubies paid and the coins received.
TEST(ExchangeUnderKill, BothHalvesSurviveTheKill) {
    support::ProfileHarness profile;
    platform::ResetServices();
    // The child uses this pipe to say that the exchange has returned. A kill on a timer could
    // strike before it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        platform::desktop::InstallStores(profile.dir.path());
        platform::Services().settings = profile.settings;
        // Pays 10 rubies for 1200 coins. Failures leave through _exit, which skips the exit
        // handlers copied from the test process by fork.
        if (!CurrencyController::ExchangeBalance(1, 10, 0, 1200)) _exit(1);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // The parent drops its write end, so that if the child dies without writing, read returns 0
    // and the assert fails instead of waiting for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // SIGKILL cannot be caught, so no handler or destructor gets to save anything. waitpid then
    // makes sure the child is gone before its files are read.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    platform::Services().settings = profile.settings;
    // The exchange happened only in the child's memory, so the parent has to read the files again.
    // 500 + 1200 gives 1700 coins, and 10 - 10 leaves no rubies.
    profile.Reopen();
    EXPECT_EQ(CurrencyController::GetBalance(0), 1700);
    EXPECT_EQ(CurrencyController::GetBalance(1), 0);
}

// Seconds of cooldown left for a 300-second button whose last payout is stored as given, relative to now.
struct CooldownCase {
    const char* name;
    const char* stored;  // nullptr: never paid out; otherwise the stored text, "+N"/"-N" relative to now
    int remaining;
    int remainingAfter300;  // after the clock moves on 300 s
};

class Cooldown : public testing::TestWithParam<CooldownCase> {};

TEST_P(Cooldown, StaysBetweenZeroAndItsLimitWhateverTheClockSays) {
    const CooldownCase& c = GetParam();
    Shop shop;
    auto& node = shop.home.engine.root().AddChild("video");
    auto& button = node.Add<RewardedVideoButton>();
    button.adType = "test_video";
    button.limitTime = 300;
    if (c.stored != nullptr) {
        std::string text = c.stored;
        // A leading sign marks an offset, which is why PaidOutJustNow is written -0 and not 0.
        // Other text, such as nan or 1e300, goes into the prefs unchanged, so a case can store
        // something that is no usable time.
        if (text[0] == '+' || text[0] == '-') {
            CUtils::SetActionTime("test_video", CUtils::GetCurrentTime() + std::stod(text));
        } else {
            platform::PrefsStore().SetString("test_video_time", text);
        }
    }
    // This first read matters for a time in the future. With +3600 the payout still lies 3300 s
    // ahead after the clock moves on 300 s, so a mere cap would show 300 again; the expected 0
    // needs this read to have restarted the period from now.
    EXPECT_EQ(button.RemainingSeconds(), c.remaining);
    shop.clock->Advance(300);
    EXPECT_EQ(button.RemainingSeconds(), c.remainingAfter300);
}

INSTANTIATE_TEST_SUITE_P(Cases, Cooldown,
                         testing::Values(CooldownCase{"NeverPaidOutIsFree", nullptr, 0, 0},
                                         CooldownCase{"PaidOut100sAgo", "-100", 200, 0},
                                         CooldownCase{"PaidOutJustNow", "-0", 300, 0},
                                         CooldownCase{"PaidOutExactlyOnePeriodAgo", "-300", 0, 0},
                                         CooldownCase{"ClockSetForwardAYear", "-31536000", 0, 0},
                                         CooldownCase{"ClockSetBackAnHourRestartsFromNow", "+3600", 300, 0},
                                         CooldownCase{"CorruptTextIsAvailable", "yesterday", 0, 0},
                                         CooldownCase{"NotANumberIsAvailable", "nan", 0, 0},
                                         CooldownCase{"HugeFutureTimeRestartsFromNow", "1e300", 300, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CooldownText, MinutesAndSecondsThenHours) {
    EXPECT_EQ(RewardedVideoGroup::FormatTime(200), "03:20");
    EXPECT_EQ(RewardedVideoGroup::FormatTime(0), "00:00");
    EXPECT_EQ(RewardedVideoGroup::FormatTime(3725), "01:02:05");
}

TEST(ShopVideo, PaysOnlyWhenWatchedToTheEndAndOnlyWhenTheClaimCloses) {
    Shop shop;
    shop.Open(0);
    ASSERT_TRUE(shop.home.Click("coinVideoButton"));
    shop.Watch(2);
    ASSERT_TRUE(shop.home.Click("videoCloseButton"));  // closed early: not earned
    shop.Watch(0.5);
    EXPECT_FALSE(IsOpen(shop.Claim()));
    EXPECT_TRUE(shop.home.Visible("coinVideoButton"));
    EXPECT_EQ(CurrencyController::GetBalance(0), 500);

    ASSERT_TRUE(shop.home.Click("coinVideoButton"));
    shop.home.engine.SetAppPaused(true);  // the app leaves for the background in the middle of the card
    shop.clock->Advance(60);
    shop.home.engine.SetAppPaused(false);
    shop.Watch(5.2);
    ASSERT_TRUE(IsOpen(shop.Claim()));
    EXPECT_EQ(shop.Claim().amount, 100);
    EXPECT_EQ(CurrencyController::GetBalance(0), 500);
    shop.Claim().Close();
    shop.Claim().Close();  // a double close pays once
    shop.Watch(1);
    EXPECT_EQ(CurrencyController::GetBalance(0), 600);
    EXPECT_FALSE(shop.home.Visible("coinVideoButton"));
    // The cooldown is 300 s, shown as 05:00. About one second has passed since the claim closed,
    // and both texts are accepted so that the result does not hang on a fraction of a second.
    EXPECT_THAT(shop.home.Text("coinVideoTimer/timerText"), testing::AnyOf("05:00", "04:59"));
}

TEST(ShopVideo, APressWhileACardIsUpStartsNoSecondCardAndARewardTypeAboveOneIsIgnored) {
    Shop shop;
    ShopDialog& dialog = shop.Open(1);
    auto& video = *shop.home.Find("rubyVideoButton")->Get<RewardedVideoButton>();
    int notEarned = 0;
    auto counted = video.onUserNotEarnedReward.Connect([&] { ++notEarned; });
    // OnClick is called directly, so both presses reach the button even with the card on the
    // screen. The refused one reports through onUserNotEarnedReward, which accounts for the count
    // of 1.
    video.OnClick();
    video.OnClick();  // a second press reaching the button: refused, the card goes on
    EXPECT_EQ(notEarned, 1);
    EXPECT_TRUE(AdmobController::instance->ShowingRewardedAd());
    shop.Watch(5.2);
    ASSERT_TRUE(IsOpen(shop.Claim()));
    EXPECT_EQ(shop.Claim().currency, 1);
    // The claim is already open with 1 ruby, and type 2 must leave that alone. The final 11 is the
    // starting 10 plus this 1.
    dialog.OnEarnReward(2);
    EXPECT_EQ(shop.Claim().amount, 1);
    shop.Claim().Close();
    shop.Watch(1);
    EXPECT_EQ(CurrencyController::GetBalance(1), 11);
}

TEST(ShopPacks, OnlyTheTestStoreSwitchedOnSellsAndThenWithoutMoney) {
    // A new Shop in each pass starts again from 10 rubies and an empty event list. With the store
    // on, pack 2 adds 130, hence 140.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Shop shop(on);
        shop.Open(1);
        auto* buy = shop.home.Find("pack2/buyButton")->Get<engine::Button>();
        EXPECT_EQ(buy->interactable(), on);
        EXPECT_EQ(shop.home.Text("pack2/buyButton"), on ? "$ 9.99" : "Not available");
        shop.home.Click("pack2/buyButton");
        shop.home.Advance(0.5);
        EXPECT_EQ(IsOpen(shop.Claim()), on);
        if (on) shop.Claim().Close();
        shop.home.Advance(0.5);
        EXPECT_EQ(CurrencyController::GetBalance(1), on ? 140 : 10);
        // A disabled button is never pressed; a pack bought is counted when pressed and when granted.
        std::vector<std::string> counted;
        if (on) counted = {"Product_Clicked_2", "Product_Purchased_2"};
        EXPECT_EQ(shop.Events(), counted);
    }
}

// The shop's tables as screen data: read whole, or left empty (and logged) when an entry is wrong.
struct ShopDataCase {
    const char* name;
    const char* json;
    std::size_t packs;
    std::size_t exchanges;
};

class ShopTables : public testing::TestWithParam<ShopDataCase> {};

TEST_P(ShopTables, AreReadWholeOrNotAtAll) {
    const ShopDataCase& c = GetParam();
    ShopData data = ShopData::Parse(c.json);
    EXPECT_EQ(data.iapItems.size(), c.packs);
    EXPECT_EQ(data.changeRubies.size(), c.exchanges);
}

// A table left out of the JSON reads as empty, as the packs in MoreRowsThanThePagesHold do. Too
// many rows are no error: the list is cut to kMaxExchanges, whereas one bad entry, such as a value
// of 1.5, empties its table.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShopTables,
    testing::Values(
        ShopDataCase{"Good",
                     R"({"iapItems":[{"productID":"p","productType":0,"value":10,"price":0.99}],
                         "changeRubies":[{"coinValue":500,"rubyValue":5},{"coinValue":1,"rubyValue":1}]})",
                     1, 2},
        ShopDataCase{"NegativeRubiesEmptyTheExchange",
                     R"({"iapItems":[],"changeRubies":[{"coinValue":500,"rubyValue":-5}]})", 0, 0},
        ShopDataCase{"PackWithoutIdEmptiesThePacks",
                     R"({"iapItems":[{"productType":0,"value":10,"price":1}],"changeRubies":[]})", 0, 0},
        ShopDataCase{"FractionalAmount",
                     R"({"iapItems":[{"productID":"p","productType":0,"value":1.5,"price":1}]})", 0, 0},
        ShopDataCase{"MoreRowsThanThePagesHold",
                     R"({"changeRubies":[{"coinValue":1,"rubyValue":1},{"coinValue":2,"rubyValue":1},
                         {"coinValue":3,"rubyValue":1},{"coinValue":4,"rubyValue":1}]})",
                     0, ShopData::kMaxExchanges},
        ShopDataCase{"NotJson", "[", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Page 1 is open, yet a row of the exchange page is read too: both pages are filled whichever one
// is on show. Row numbers start at 0, so pack3 is the fourth pack.
TEST(ShopTables, TheShippedTablesFillEveryRow) {
    Shop shop(true);
    ShopDialog& dialog = shop.Open(1);
    ASSERT_EQ(dialog.purchaser->iapItems.size(), ShopData::kMaxPacks);
    ASSERT_EQ(dialog.purchaser->changeRubies.size(), ShopData::kMaxExchanges);
    EXPECT_EQ(shop.home.Text("pack3/valueText"), "300");
    EXPECT_EQ(shop.home.Text("exchange2/coinValueText"), "3000");
}

}  // namespace
}  // namespace quiz
