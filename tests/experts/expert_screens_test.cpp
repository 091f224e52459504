// The expert screens of the home screen: the list of nine, the detail over it with its skills in stars,
// and unlocking and upgrading for rubies, which pay once and together with the level or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "economy/currency_controller.h"
#include "experts/expert_dialog.h"
#include "experts/expert_manager.h"
#include "platform/crypto.h"
#include "platform/desktop/install_stores.h"
#include "platform/registry.h"
#include "support/home_harness.h"
#include "ui/toast.h"

namespace quiz {
namespace {

// Each test gets its own home screen through the harness. The helpers press the same buttons a
// player would, and the tests compare what the screen shows with what the managers have stored.
class ExpertScreens : public ::testing::Test {
  protected:
    // Rubies stored, then the home screen built again so that its balance shows them.
    void Rubies(int rubies) {
        // Currency 1 is the rubies. The balance is stored before the scene loads, because the
        // labels are filled while the scene is built.
        CurrencyController::SetBalance(1, rubies);
        home.engine.scenes().Load(HOME_SCENE);
        home.Frame();
        home.Frame();
    }
    // A failed ASSERT returns from this helper only, so the calling test carries on after it. The
    // waits of 0.4 seconds give each dialog time to open before the next press or check.
    void OpenDetail(int expert) {
        ASSERT_TRUE(home.Click("showExpertDialogButton"));
        home.Advance(0.4);
        ASSERT_TRUE(home.Click("expertItem" + std::to_string(expert)));
        home.Advance(0.4);
        ASSERT_TRUE(home.controller().IsDialogShowing(DialogType::ExpertDetail));
    }
    // The dialog can be reached before it is showing: the price test calls this with only the list
    // opened.
    ExpertDetailDialog& Detail() {
        return *home.controller().GetDialog<ExpertDetailDialog>(DialogType::ExpertDetail);
    }
    // The button is found as the parent of its label, so moving btnTxt to another node breaks this
    // lookup.
    engine::Button& Action() { return *Detail().btnTxt->node().parent()->Get<engine::Button>(); }
    bool Locked(int expert) {
        return home.Find("expertItem" + std::to_string(expert) + "/image/lockIcon") != nullptr;
    }

    support::HomeHarness home;
};

TEST_F(ExpertScreens, TheListShowsAllNineLockedOnesGreyWithALockAndTheSkillsOfLevelOne) {
    ASSERT_TRUE(home.Click("showExpertDialogButton"));
    home.Advance(0.4);
    ASSERT_TRUE(home.controller().IsDialogShowing(DialogType::Expert));
    for (int i = 0; i < ExpertManager::EXPERT_COUNT; ++i) {
        std::string item = "expertItem" + std::to_string(i);
        ASSERT_NE(home.Find(item), nullptr) << item;
        EXPECT_EQ(home.Text(item + "/nameTxt"), ExpertManager::GetExpert(i).name);
        // Only expert 0 starts unlocked, so it alone has no lock and keeps the plain white tint.
        EXPECT_EQ(Locked(i), i != 0) << item;
        auto tint = home.Find(item + "/image")->Get<engine::Image>()->color();
        EXPECT_EQ(tint == engine::Color::White(), i == 0) << item;
    }
    // Jorund Maddox at level 1: Geography and LifeStyle; History and Sport are 0 there.
    EXPECT_EQ(home.Find("expertItem2/skillContent")->children().size(), 2u);
    EXPECT_EQ(home.Text("expertItem0/levelTxt"), "Level 1");
}

// Every price of every state: unlocking each expert, each upgrade, and nothing to buy at level 5.
TEST_F(ExpertScreens, TheDetailAsksThePriceOfEachLevelAndNothingAtTheTop) {
    ASSERT_TRUE(home.Click("showExpertDialogButton"));
    home.Advance(0.4);
    auto& detail = Detail();
    for (int expert = 0; expert < ExpertManager::EXPERT_COUNT; ++expert) {
        for (int level = 0; level <= ExpertManager::MAX_LEVEL; ++level) {
            SCOPED_TRACE("expert " + std::to_string(expert) + " at level " + std::to_string(level));
            // InitExpert is handed only the roster entry, so the level must be stored before the
            // call.
            ExpertManager::SetExpertLevel(expert, level);
            detail.InitExpert(ExpertManager::GetExpert(expert));
            int unlockAt = ExpertManager::ExpertUnlockAtUserLevels[static_cast<std::size_t>(expert)];
            if (level == 0) {
                EXPECT_EQ(detail.price, ExpertManager::ExpertPrices[static_cast<std::size_t>(expert)][0]);
                EXPECT_EQ(detail.btnTxt->text(), "Unlock now");
                EXPECT_EQ(detail.unlockTxt->text(), "Free at level " + std::to_string(unlockAt));
            } else if (level < 5) {
                // Going up from level n costs UpgradeExpertPrices[n - 1]: 2 at levels 1 to 3, and
                // 3 at level 4.
                EXPECT_EQ(detail.price, level == 4 ? 3 : 2);
                EXPECT_EQ(detail.btnTxt->text(), "Upgrade");
                EXPECT_NE(detail.unlockTxt->text(), "");
            } else {
                EXPECT_EQ(detail.btnTxt->text(), "Max level");
                EXPECT_EQ(detail.unlockTxt->text(), "");
                EXPECT_EQ(detail.priceTxt->text(), "");
            }
            if (level < 5) {
                EXPECT_EQ(detail.priceTxt->text(), std::to_string(detail.price));
            }
            EXPECT_EQ(detail.lockIcon->activeSelf(), level == 0);
            EXPECT_EQ(detail.priceTxt->node().parent()->activeSelf(), level < 5);
            EXPECT_EQ(Action().interactable(), level < 5);
        }
    }
    EXPECT_EQ((std::array{2, 2, 2, 3}), ExpertManager::UpgradeExpertPrices);
}

TEST_F(ExpertScreens, UnlockingTakesThePriceFromTheBalanceOnTheHomeScreenAndTheListFollowsOnClose) {
    // Exactly the price of expert 1, so a balance equal to the price must be enough and end at 0.
    Rubies(4);
    EXPECT_EQ(home.Text("rubyBalanceText"), "4");
    OpenDetail(1);
    EXPECT_EQ(home.Text("ExpertDetail/Panel/unlockTxt"), "Free at level 2");
    EXPECT_EQ(home.Text("priceTxt"), "4");
    ASSERT_TRUE(home.Click("expertActionButton"));
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 1);
    EXPECT_EQ(CurrencyController::GetBalance(1), 0);
    EXPECT_EQ(home.Text("rubyBalanceText"), "0");
    // The open detail redraws itself after the purchase and now offers the step from level 1 to 2.
    EXPECT_EQ(home.Text("btnTxt"), "Upgrade");
    EXPECT_EQ(home.Text("priceTxt"), "2");
    EXPECT_TRUE(Locked(1)) << "the list changes when the detail closes";
    ASSERT_TRUE(home.Click("ExpertDetail/Panel/closeButton"));
    home.Advance(0.4);
    EXPECT_TRUE(home.controller().IsDialogShowing(DialogType::Expert));
    EXPECT_FALSE(Locked(1));
    EXPECT_EQ(home.Find("expertItem1/image")->Get<engine::Image>()->color(), engine::Color::White());
    EXPECT_EQ(home.Text("expertItem1/levelTxt"), "Level 1");
}

TEST_F(ExpertScreens, TooFewRubiesShowTheToastAndChangeNothing) {
    // One ruby short of the price of 4.
    Rubies(3);
    OpenDetail(1);
    ASSERT_TRUE(home.Click("expertActionButton"));
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 0);
    EXPECT_EQ(CurrencyController::GetBalance(1), 3);
    EXPECT_EQ(home.Text("btnTxt"), "Unlock now");
    ASSERT_NE(Toast::instance, nullptr);
    EXPECT_TRUE(Toast::instance->isShowing);
    EXPECT_EQ(Toast::instance->messageTransform->text(), "Not enough rubies");
}

TEST_F(ExpertScreens, TheLastUpgradeLeavesTheTopLevelWithNothingMoreToBuy) {
    // Stored before Rubies loads the scene again, so the list and the detail both start from level
    // 4. The 3 rubies are just the price of the last upgrade.
    ExpertManager::SetExpertLevel(0, 4);
    Rubies(3);
    OpenDetail(0);
    ASSERT_TRUE(home.Click("expertActionButton"));
    EXPECT_EQ(ExpertManager::GetExpertLevel(0), 5);
    EXPECT_EQ(CurrencyController::GetBalance(1), 0);
    home.Advance(1);
    EXPECT_EQ(home.Text("btnTxt"), "Max level");
    EXPECT_EQ(home.Find("priceTxt"), nullptr) << "the price area is hidden";
    EXPECT_EQ(Detail().unlockTxt->text(), "");
    EXPECT_FALSE(Action().interactable());
    // With 50 rubies in hand, a lack of money cannot be what stops the purchase. The press goes
    // straight to the button and must do nothing, because the button is not interactable.
    CurrencyController::SetBalance(1, 50);
    Action().Click();
    EXPECT_EQ(CurrencyController::GetBalance(1), 50);
    EXPECT_EQ(ExpertManager::GetExpertLevel(0), 5);
}

TEST_F(ExpertScreens, ADoublePressPaysOnceAndALaterPressBuysTheNextLevel) {
    Rubies(10);
    OpenDetail(1);
    ASSERT_TRUE(home.Click("expertActionButton"));
    home.Advance(0.1);
    // The result of this press is not asserted, as only its effect matters. One payment leaves 10
    // - 4 = 6; had the second press counted, the upgrade would have taken 2 more and left 4.
    home.Click("expertActionButton");
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 1);
    EXPECT_EQ(CurrencyController::GetBalance(1), 6);
    // Once the pause has passed, the button accepts a press again, and level 2 costs 2: 6 - 2 = 4.
    home.Advance(ExpertDetailDialog::kPurchasePause);
    ASSERT_TRUE(home.Click("expertActionButton"));
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 2);
    EXPECT_EQ(CurrencyController::GetBalance(1), 4);
}

TEST_F(ExpertScreens, ALevelChangedElsewhereSinceTheDetailOpenedIsNotPaidFor) {
    Rubies(10);
    OpenDetail(1);
    ExpertManager::SetExpertLevel(1, 3);  // another copy of the game on the profile
    // Buy takes the expert, the level the buyer saw and the price. The stored level is now 3 and
    // not the 0 that was seen, so it refuses and leaves both the level and the balance alone.
    EXPECT_FALSE(ExpertDetailDialog::Buy(1, 0, 4));
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 3);
    EXPECT_EQ(CurrencyController::GetBalance(1), 10);
}

TEST_F(ExpertScreens, EachSkillRowHasAsManyStarPlacesAsItsMaximumLitUpToItsStrength) {
    ExpertManager::SetExpertLevel(0, 2);
    OpenDetail(0);
    // Tamsin Vale at level 2: Science 2 of 5, Art_Literature 1 of 4, Language 1 of 2.
    const int places[] = {5, 4, 2};
    const int lit[] = {2, 1, 1};
    engine::Node& rows = *Detail().skillContent;
    ASSERT_EQ(rows.children().size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        int shown = 0, on = 0;
        // Every row holds five star nodes. Those past the skill's maximum are inactive and are
        // skipped, and a lit star is told by its sprite name. Art_Literature thus counts 4 shown
        // and 1 on.
        for (int s = 0; s < 5; ++s) {
            engine::Node* star = rows.children()[r]->Find("star" + std::to_string(s));
            if (!star->activeSelf()) continue;
            ++shown;
            on += star->Get<engine::Image>()->sprite() == "star_on" ? 1 : 0;
        }
        EXPECT_EQ(shown, places[r]) << "row " << r;
        EXPECT_EQ(on, lit[r]) << "row " << r;
    }
}

// The profile's cipher, stopping the process when it enciphers the first value after it is armed: in a
// purchase that is the new ruby balance, written after the level in the same transaction.
struct StopAtEncipher final : platform::Crypto {
    // Does the real work, so that the child reads and writes the profile just as the game does.
    std::shared_ptr<platform::Crypto> inner;
    int ready = -1;
    // Set only once the child has opened the profile and checked the balance, so that nothing
    // before the purchase is stopped.
    bool armed = false;
    std::string Md5(std::string_view bytes) override { return inner->Md5(bytes); }
    std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                               std::size_t length) override {
        return inner->Pbkdf2HmacSha1(password, salt, iterations, length);
    }
    std::unique_ptr<platform::BlockCipher> Aes256Cbc(std::string_view key, std::string_view iv) override {
        return inner->Aes256Cbc(key, iv);
    }
    std::string Base64Encode(std::string_view bytes) override {
        // The byte tells the parent that the purchase is half done. The child then waits to be
        // killed, and the loop is there because pause returns whenever a signal handler has run.
        if (armed) {
            char byte = 1;
            if (write(ready, &byte, 1) != 1) _exit(1);
            for (;;) pause();
        }
        return inner->Base64Encode(bytes);
    }
    std::optional<std::string> Base64Decode(std::string_view text) override {
        return inner->Base64Decode(text);
    }
};

// A purchase killed between storing the level and debiting the rubies gives neither.
TEST(ExpertPurchase, AProcessKilledInTheMiddleOfAPurchaseLosesNoRubiesAndGivesNoLevel) {
    support::ProfileHarness profile;
    CurrencyController::SetBalance(1, 10);
    platform::ResetServices();  // the child opens the profile itself; no connection crosses the fork
    int ready[2];
    // Made before the fork, so that both processes hold its ends.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        platform::desktop::InstallStores(profile.dir.path());
        platform::Services().settings = profile.settings;
        // The wrapper takes over the installed cipher and then replaces it in the registry. The
        // caches inherited through the fork are dropped before the balance is read.
        auto stop = std::make_shared<StopAtEncipher>();
        stop->inner = platform::Services().crypto;
        stop->ready = ready[1];
        platform::Services().crypto = stop;
        CProtectedPrefs::ResetCaches();
        // Each exit code names a failure that the parent prints: 1 the pipe could not be written,
        // 2 the balance was not 10, 3 the purchase ran to its end. _exit skips the exit handlers
        // and buffered output copied from the parent.
        if (CurrencyController::GetBalance(1) != 10) _exit(2);
        stop->armed = true;
        ExpertDetailDialog::Buy(1, 0, 4);
        _exit(3);  // not reached: the child stops inside the purchase
    }
    // With the parent's write end closed, a child that exits early makes the read return 0 instead
    // of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    // SIGKILL cannot be caught, so no destructor or rollback runs in the child; what is on disk is
    // all that remains.
    kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the parent opens the same profile again.
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit " << WEXITSTATUS(status);

    platform::Services().settings = profile.settings;
    profile.Reopen();
    EXPECT_EQ(profile.log->Errors(), std::vector<std::string>{}) << "the profile opens sound";
    EXPECT_EQ(CurrencyController::GetBalance(1), 10);
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 0);
    // And the same purchase left to finish does both.
    EXPECT_TRUE(ExpertDetailDialog::Buy(1, 0, 4));
    // Opened again so that the values come from what was stored: 10 - 4 = 6 rubies and level 1.
    profile.Reopen();
    EXPECT_EQ(CurrencyController::GetBalance(1), 6);
    EXPECT_EQ(ExpertManager::GetExpertLevel(1), 1);
}

}  // namespace
}  // namespace quiz
