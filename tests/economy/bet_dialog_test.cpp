/*
 * Drives the bet dialog through a HomeHarness and checks what a player sees, hears and pays. A
 * test opens the dialog, may turn to a page or press a button, then reads labels, recorded sounds,
 * the wallet and the stored bet index. Page numbers double as indexes into the stake table, and
 * page 0 is the free stake. The last three tests call BetUtils directly, without a dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/bet_utils.h"
#include "records/const.h"
#include "records/protected_prefs.h"
#include "support/home_harness.h"
#include "ui/toast.h"

namespace quiz {
namespace {

using support::HomeHarness;

bool PlayEnabled(HomeHarness& home) {
    return home.Find("playBtn")->Get<engine::Button>()->interactable();
}
engine::Color PlayTint(HomeHarness& home) {
    return home.Find("playBtn")->Get<engine::Image>()->color();
}
bool LockShown(HomeHarness& home, int page) {
    return home.Find("page" + std::to_string(page))->Find("Lock")->activeSelf();
}

TEST(BetDialog, AFreshInstallPlaysOnlyTheFreeStakeAndStartsWithoutTouchingTheCoins) {
    HomeHarness home;
    home.OpenBet();
    EXPECT_EQ(home.Text("cityNameText"), "Sai Gon");
    EXPECT_EQ(home.Text("coinText"), "");
    EXPECT_FALSE(home.Visible("coinIcon"));
    EXPECT_TRUE(home.Visible("freeText"));
    EXPECT_FALSE(home.Visible("notEnoughText"));
    EXPECT_TRUE(PlayEnabled(home));
    EXPECT_EQ(PlayTint(home), BetDialog::kEnabledTint);
    const char* unlocks[] = {"",
                             "Unlocks at Bronze 2",
                             "Unlocks at Silver 1",
                             "Unlocks at Silver 3",
                             "Unlocks at Gold 2",
                             "Unlocks at Diamond 1",
                             "Unlocks at Diamond 3"};
    for (int page = 0; page < 7; ++page) {
        EXPECT_EQ(LockShown(home, page), page > 0) << page;
        if (page > 0) {
            auto* text = home.Find("page" + std::to_string(page))->Find("Lock/Text")->Get<engine::Text>();
            EXPECT_EQ(text->text(), unlocks[page]);
        }
    }
    home.sounds.clear();
    ASSERT_TRUE(home.Click("playBtn"));
    EXPECT_EQ(home.playLoads, 1);
    EXPECT_EQ(CurrencyController::GetBalance(0), 500);
    EXPECT_EQ(BetUtils::GetBetIndex(), 0);
    // GetBetIndex also answers 0 for a stored value outside the table, so the key itself is
    // checked to prove that starting the free stake writes it.
    EXPECT_TRUE(home.profile.store().HasKey("bet_index"));
    EXPECT_EQ(home.sounds, (std::vector<std::string>{"Default"}));
}

// `enabled` depends on the level alone, `warning` on an unlocked page with too few coins, and
// `starts` on both being enough. An enabled button can still refuse, as with 99 coins for a stake
// of 100.
struct StakeCase {
    const char* name;
    int level;
    int coins;
    int page;
    bool enabled;
    bool warning;
    bool starts;
    int coinsAfter;
};

class Stake : public ::testing::TestWithParam<StakeCase> {};

TEST_P(Stake, PlayDebitsTheStakeStoresItAndStartsOrRefusesWithAToast) {
    const StakeCase& c = GetParam();
    HomeHarness home(c.level, c.coins);
    home.OpenBet().scrollRect->SetPage(c.page);
    home.Frame();
    EXPECT_EQ(home.Text("coinText"), std::to_string(Const::BETS[static_cast<std::size_t>(c.page)]));
    EXPECT_TRUE(home.Visible("coinIcon"));
    EXPECT_EQ(PlayEnabled(home), c.enabled);
    EXPECT_EQ(PlayTint(home), c.enabled ? BetDialog::kEnabledTint : BetDialog::kDisabledTint);
    EXPECT_EQ(home.Visible("notEnoughText"), c.warning);
    home.Click("playBtn");
    EXPECT_EQ(home.playLoads, c.starts ? 1 : 0);
    EXPECT_EQ(CurrencyController::GetBalance(0), c.coinsAfter);
    EXPECT_EQ(home.profile.store().HasKey("bet_index"), c.starts);
    if (c.starts) {
        EXPECT_EQ(BetUtils::GetBetIndex(), c.page);
    }
    // A toast is expected for an enabled press that could not pay; a locked page stays silent. The
    // instance may be null, so it is tested before use.
    bool toast = Toast::instance != nullptr && Toast::instance->isShowing;
    EXPECT_EQ(toast, c.enabled && !c.starts);
    if (toast) {
        EXPECT_EQ(Toast::instance->messageTransform->text(), "Not enough coins");
    }
}

// Page 1 costs 100 and opens at level 2: 100 coins leave 0, 99 are refused and kept, and level 1
// is locked out even with 500. The top stake, 5000, is shown without the thousands comma that the
// home balance has.
INSTANTIATE_TEST_SUITE_P(
    Stakes, Stake,
    ::testing::Values(StakeCase{"exactCoins", 2, 100, 1, true, false, true, 0},
                      StakeCase{"oneCoinShort", 2, 99, 1, true, true, false, 99},
                      StakeCase{"locked", 1, 500, 1, false, false, false, 500},
                      StakeCase{"lockedAndShortShowsNoWarning", 3, 10, 2, false, false, false, 10},
                      StakeCase{"topStakeWithoutSeparator", 12, 5000, 6, true, false, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 3 is one short of page 2's lock; at 4 it opens while page 3 stays shut. The 0.4 seconds
// let the first dialog finish closing before the second opens.
TEST(BetDialog, AHigherLevelUnlocksItsPageTheNextTimeTheDialogOpens) {
    HomeHarness home(3);
    home.OpenBet();
    EXPECT_TRUE(LockShown(home, 2));
    home.controller().CloseCurrentDialog();
    home.Advance(0.4);
    UserLevel::SetUserLevel(4);
    home.OpenBet();
    EXPECT_FALSE(LockShown(home, 2));
    EXPECT_TRUE(LockShown(home, 3));
}

// The stored index 5 is ignored on opening, so page 0 shows. Two presses reach page 2, and the
// next opening returns to that page.
TEST(BetDialog, ReopensOnThePageLastSelectedNotTheStoredStake) {
    HomeHarness home(13);
    BetUtils::SetBetIndex(5);
    auto& dialog = home.OpenBet();
    EXPECT_EQ(home.Text("cityNameText"), "Sai Gon");
    home.Click("nextPageButton");
    home.Click("nextPageButton");
    home.Advance(1);
    EXPECT_EQ(dialog.selectedIndex, 2);
    home.Click("closeButton");
    home.Advance(0.4);
    home.OpenBet();
    EXPECT_EQ(home.Text("cityNameText"), "Singapore");
}

TEST(BetDialog, TheArrowPastTheLastPageStaysThereButStillTurnsAndClicks) {
    HomeHarness home(13);
    auto& dialog = home.OpenBet();
    dialog.scrollRect->SetPage(6);
    int turns = 0;
    // Connected after SetPage(6), so that jump's own turn is not counted.
    auto counting = dialog.scrollRect->onPageChanged.Connect([&](int page) {
        EXPECT_EQ(page, 6);
        ++turns;
    });
    home.sounds.clear();
    home.Click("nextPageButton");
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(dialog.selectedIndex, 6);
    EXPECT_EQ(home.sounds, (std::vector<std::string>{"Default"}));
    // The handler insists on page 6, so it must go before the turn back to page 5.
    counting.Disconnect();
    home.Click("prevPageButton");
    home.Advance(1);
    EXPECT_EQ(home.Text("cityNameText"), "Moscow");
}

TEST(BetDialog, ClosingPlaysTheBackSoundAndStartsNothing) {
    HomeHarness home;
    home.OpenBet();
    home.sounds.clear();
    home.Click("closeButton");
    home.Advance(0.4);
    EXPECT_FALSE(home.controller().IsDialogShowing());
    EXPECT_EQ(home.sounds, (std::vector<std::string>{"Button2"}));
    EXPECT_EQ(home.playLoads, 0);
}

// Two presses in one frame would otherwise both pay before the play screen replaces the home screen.
TEST(BetDialog, ASecondPressBeforeThePlayScreenLoadsPaysNothing) {
    // 300 coins cover two stakes of 100, so a second charge would go through and leave 100 instead
    // of 200; a short balance cannot mask it.
    HomeHarness home(2, 300);
    home.OpenBet().scrollRect->SetPage(1);
    engine::Vec2 at = home.Find("playBtn")->ScreenRect().Center();
    home.engine.input().QueuePointerDown(at);
    home.engine.input().QueuePointerUp(at);
    home.engine.input().QueuePointerDown(at);
    home.engine.input().QueuePointerUp(at);
    home.Frame();
    EXPECT_EQ(CurrencyController::GetBalance(0), 200);
    EXPECT_EQ(home.playLoads, 1);
}

TEST(BetDialog, TheHomeBalancesFollowTheWallet) {
    HomeHarness home(1, 1234);
    EXPECT_EQ(home.Text("coinBalanceText"), "1,234");
    EXPECT_EQ(home.Text("rubyBalanceText"), "10");
    // No frame runs between the credit and the check: the label is updated by the credit itself.
    CurrencyController::CreditBalance(1, 5);
    EXPECT_EQ(home.Text("rubyBalanceText"), "15");
}

TEST(BetUtils, AStoredStakeOutsideTheTablePlaysWithoutAStake) {
    support::ProfileHarness profile;
    for (int stored : {-1, 7, 1000}) {
        // Written straight to the prefs to get past SetBetIndex. Valid indexes run from 0 to 6, so
        // 7 is the first beyond the end.
        CProtectedPrefs::SetInt("bet_index", stored);
        EXPECT_EQ(BetUtils::GetBetIndex(), 0) << stored;
        EXPECT_EQ(BetUtils::GetCurrentBet(), 0) << stored;
    }
    BetUtils::SetBetIndex(3);
    EXPECT_EQ(BetUtils::GetCurrentBet(), 500);
    EXPECT_EQ(profile.store().GetInt("bet_index", -1), 3) << "kept plainly, without the cipher";
}

TEST(BetUtils, UppercaseWordsCapitalisesTheFirstLetterAndEveryLetterAfterASpace) {
    // A space starts a new word, but a hyphen or a tab does not, and existing capitals are kept.
    // Letters such as ñ or б take several bytes in UTF-8, so a bytewise uppercase would miss them.
    // The lone \xff is not valid UTF-8 and must pass through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"bronze 1", "Bronze 1"},     {"silver  3", "Silver  3"},   {"x-ray vision", "X-ray Vision"},
        {"tab\tword", "Tab\tword"},   {"1st place", "1st Place"},   {" leading", " Leading"},
        {"ALREADY Up", "ALREADY Up"}, {"ñandú élan", "Ñandú Élan"}, {"бронза 2", "Бронза 2"},
        {"đồng 1", "Đồng 1"},         {"ơn ưu", "Ơn Ưu"},           {"", ""},
        {"\xff oops", "\xff Oops"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(BetUtils::UppercaseWords(in), out) << in;
}

TEST(BetUtils, ToLowerLowersEveryLetterItKnows) {
    EXPECT_EQ(BetUtils::ToLower("Diamond 3"), "diamond 3");
    // × sits among the Latin-1 capitals, where the usual offset of 32 would turn it into ÷.
    EXPECT_EQ(BetUtils::ToLower("ÉLAN ÑANDÚ ×"), "élan ñandú ×");
    EXPECT_EQ(BetUtils::ToLower("БРОНЗА Ёж"), "бронза ёж");
    EXPECT_EQ(BetUtils::ToLower("ĐỒNG ƠƯ ȘȚ ŐŰ"), "đồng ơư șț őű");
    // The closing sigma becomes σ, not the word-final ς: letters are lowered without regard to
    // their place in the word.
    EXPECT_EQ(BetUtils::ToLower("ΧΡΥΣΟΣ"), "χρυσοσ");
}

}  // namespace
}  // namespace quiz
