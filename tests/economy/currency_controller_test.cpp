/*
 * Checks the wallet on a profile kept on disk: coins (currency 0), rubies (currency 1), their
 * change events, the leaderboard reports and what the store holds. ProfileHarness supplies the
 * profile and records reports and log lines, while CurrencyController writes to the store and
 * notifies listeners such as CurrencyBallance. The last three tests kill, corrupt or share the
 * profile's users and file. Where they fork, services are reset first, and the parent reopens the
 * profile before reading the result.
 */
#include "economy/currency_controller.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <limits>

#include "economy/currency_ballance.h"
#include "engine/engine.h"
#include "records/prefs.h"
#include "records/user_level.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

using Report = support::RecordingLeaderboard::Report;

// Counts the wallet's events for the life of a test.
struct Events {
    // The counters come before the connections, so they exist before a handler can write to them.
    // The handlers hold `this`, so an Events must stay where it was built.
    int changed = 0;
    std::vector<int> increased;
    engine::Connection a = CurrencyController::onBalanceChanged().Connect([this] { ++changed; });
    engine::Connection b =
        CurrencyController::onBallanceIncreased().Connect([this](int v) { increased.push_back(v); });
};

TEST(Wallet, AFreshInstallHasTheStartingBalancesAndReadingWritesNothing) {
    support::ProfileHarness profile;
    // The starting amounts are defaults supplied by the read, so the keys stay absent until a
    // write.
    EXPECT_EQ(CurrencyController::GetBalance(0), 500);
    EXPECT_EQ(CurrencyController::GetBalance(1), 10);
    EXPECT_FALSE(profile.store().HasKey("coin"));
    EXPECT_FALSE(profile.store().HasKey("ruby"));
}

struct DebitCase {
    const char* name;
    int currency;
    int amount;
    bool paid;
    int balance;
};

class Debit : public ::testing::TestWithParam<DebitCase> {};

TEST_P(Debit, PaysOnlyWhatTheBalanceCovers) {
    support::ProfileHarness profile;
    const auto& c = GetParam();
    Events events;
    EXPECT_EQ(CurrencyController::DebitBalance(c.currency, c.amount), c.paid);
    EXPECT_EQ(CurrencyController::GetBalance(c.currency), c.balance);
    EXPECT_EQ(events.changed, c.paid ? 1 : 0);
    EXPECT_TRUE(events.increased.empty());
    // Every coin balance written goes to the richest board, even an unchanged one; rubies never do.
    auto expected =
        c.paid && c.currency == 0 ? std::vector<Report>{{c.balance, "top_richest"}} : std::vector<Report>{};
    EXPECT_EQ(profile.boards->reports, expected);
    // A refused debit must leave no key behind, while a paid one writes it even when the amount is
    // 0.
    EXPECT_EQ(profile.store().HasKey(CurrencyController::CURRENCY[c.currency]), c.paid);
}

INSTANTIATE_TEST_SUITE_P(Cases, Debit,
                         ::testing::Values(DebitCase{"AllCoins", 0, 500, true, 0},
                                           DebitCase{"OneCoinTooMany", 0, 501, false, 500},
                                           DebitCase{"FreeStake", 0, 0, true, 500},
                                           DebitCase{"Rubies", 1, 2, true, 8},
                                           DebitCase{"RubiesShort", 1, 11, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wallet, ACreditWritesRaisesBothEventsInOrderAndReportsOnlyCoins) {
    support::ProfileHarness profile;
    // Both handlers share one list, because separate counters would not show that "changed" comes
    // before "increased".
    std::vector<std::string> order;
    auto a = CurrencyController::onBalanceChanged().Connect([&] { order.push_back("changed"); });
    auto b = CurrencyController::onBallanceIncreased().Connect(
        [&](int v) { order.push_back("increased " + std::to_string(v)); });
    // A credit of 0 is still a write: it stores the key, raises both events and reports 500.
    CurrencyController::CreditBalance(0, 0);
    EXPECT_TRUE(profile.store().HasKey("coin"));
    CurrencyController::CreditBalance(1, 5);
    CurrencyController::CreditBalance(0, 250);
    EXPECT_EQ(order, (std::vector<std::string>{"changed", "increased 0", "changed", "increased 5", "changed",
                                               "increased 250"}));
    EXPECT_EQ(CurrencyController::GetBalance(0), 750);
    EXPECT_EQ(CurrencyController::GetBalance(1), 15);
    EXPECT_EQ(profile.boards->reports, (std::vector<Report>{{500, "top_richest"}, {750, "top_richest"}}));
    // Enciphered in the store, not the plain number.
    EXPECT_EQ(profile.store().GetString("coin", "").size(), 24u);
    EXPECT_EQ(profile.store().GetInt("coin", -1), -1);
}

TEST(Wallet, BalancesSaturateInsteadOfOverflowing) {
    support::ProfileHarness profile;
    constexpr int kMax = std::numeric_limits<int>::max();
    // 500 plus the largest int would overflow, so the balance stops at that largest value; a later
    // debit works from there and leaves 0.
    CurrencyController::CreditBalance(0, kMax);
    EXPECT_EQ(CurrencyController::GetBalance(0), kMax);
    CurrencyController::CreditBalance(0, 1);
    EXPECT_EQ(CurrencyController::GetBalance(0), kMax);
    EXPECT_TRUE(CurrencyController::DebitBalance(0, kMax));
    EXPECT_EQ(CurrencyController::GetBalance(0), 0);
}

TEST(Wallet, AnUnknownCurrencyIsRefusedAndLogged) {
    support::ProfileHarness profile;
    Events events;
    EXPECT_EQ(CurrencyController::GetBalance(2), 0);
    CurrencyController::CreditBalance(-1, 5);
    // Even an amount of 0, which is paid for a known currency, is refused here. The three calls
    // account for the three logged errors.
    EXPECT_FALSE(CurrencyController::DebitBalance(2, 0));
    EXPECT_EQ(events.changed, 0);
    EXPECT_EQ(profile.log->Errors().size(), 3u);
    EXPECT_FALSE(CProtectedPrefs::rijndaelEnabled());
}

TEST(CurrencyBallance, ShowsItsBalanceAndFollowsEveryChangeWhileItLives) {
    support::ProfileHarness profile;
    engine::Engine engine;
    auto& coins = engine.root().AddChild("Coins");
    auto& coinText = coins.Add<engine::Text>();
    coins.Add<CurrencyBallance>(0);
    auto& rubies = engine.root().AddChild("Rubies");
    auto& rubyText = rubies.Add<engine::Text>();
    rubies.Add<CurrencyBallance>(1);
    engine.Step(0.016);
    EXPECT_EQ(coinText.text(), "500");
    EXPECT_EQ(rubyText.text(), "10");

    CurrencyController::CreditBalance(0, 999500);
    // 500 + 999,500. No frame is stepped after the credit, so the text changed through the event.
    EXPECT_EQ(coinText.text(), "1,000,000");
    // Spoils the coin text, so that the ruby debit has to rewrite it.
    coinText.SetText("stale");
    CurrencyController::DebitBalance(1, 3);  // any change refreshes every display
    EXPECT_EQ(coinText.text(), "1,000,000");
    EXPECT_EQ(rubyText.text(), "7");

    rubies.Destroy();
    engine.Step(0.016);
    // The coin display is the one listener left; the destroyed ruby display must not be called
    // again.
    EXPECT_EQ(CurrencyController::onBalanceChanged().listenerCount(), 1u);
}

// A balance change is on disk when the call returns: a copy of the game killed right after the credit
// loses nothing, and neither does a plain write that no save followed.
TEST(Wallet, AProcessKilledRightAfterACreditLeavesTheNewBalance) {
    support::ProfileHarness profile;
    platform::ResetServices();  // the child opens the profile itself; no connection crosses the fork
    // The child writes a byte to this pipe once its changes are made, so the parent cannot kill it
    // too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        platform::desktop::InstallStores(profile.dir.path());
        platform::Services().settings = profile.settings;
        CurrencyController::CreditBalance(0, 250);
        platform::PrefsStore().SetInt("after_credit", 42);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        // Waits to be killed without returning, so no destructor or exit handler gets to flush
        // anything. The loop is there because pause() returns after a handled signal.
        for (;;) pause();
    }
    // With the parent's write end closed, read() returns 0 if the child dies early instead of
    // blocking for ever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    platform::Services().settings = profile.settings;
    profile.Reopen();
    EXPECT_EQ(CurrencyController::GetBalance(0), 750);
    EXPECT_EQ(platform::PrefsStore().GetInt("after_credit", 0), 42);
}

TEST(Wallet, AGarbageProfileGivesAFreshWalletAndKeepsTheGarbageAside) {
    support::ProfileHarness profile;
    CurrencyController::CreditBalance(0, 100);
    // The store is closed before its file is replaced. SQLite's -wal and -shm side files go as
    // well, or the old log could be read together with the new contents.
    platform::Services().store.reset();
    std::filesystem::remove(profile.file().string() + "-wal");
    std::filesystem::remove(profile.file().string() + "-shm");
    std::string garbage(4096, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 % 256);
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // Reopen().
    std::ofstream(profile.file(), std::ios::binary)
        .write(garbage.data(), static_cast<std::streamsize>(garbage.size()));

    profile.Reopen();
    // Not 600: the earlier credit of 100 went with the old contents.
    EXPECT_EQ(CurrencyController::GetBalance(0), 500);
    CurrencyController::CreditBalance(0, 1);
    EXPECT_EQ(CurrencyController::GetBalance(0), 501);
    int kept = 0;
    for (auto& entry : std::filesystem::directory_iterator(profile.dir.path())) {
        if (!entry.path().filename().string().starts_with("prefs.sqlite3.broken-")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Adds 1 for a file whose bytes equal the garbage exactly, so a truncated or altered copy
        // does not count.
        kept += std::string(std::istreambuf_iterator<char>(in), {}) == garbage;
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(profile.log->Errors().size(), 1u);
}

// Two copies of the game on one profile, each crediting, paying, counting games and gaining experience
// as fast as it can: every change of either is in the result, none is lost to the other's.
TEST(Wallet, TwoCopiesOnOneProfileAddUpExactly) {
    support::ProfileHarness profile;
    // 1000 rubies cover the 40 debits to come, so none may be refused.
    CurrencyController::SetBalance(1, 1000);
    UserLevel::SetUserLevel(1);
    platform::ResetServices();  // each copy opens the profile itself; no connection crosses the fork
    constexpr int kRounds = 200;
    pid_t copies[2];
    for (pid_t& copy : copies) {
        copy = fork();
        ASSERT_GE(copy, 0);
        // The parent goes on to fork the next copy; a child falls through and never reaches the
        // loop's next turn, since it ends in _exit().
        if (copy != 0) continue;
        int status = 0;
        {
            platform::Services().log = std::make_shared<support::CapturedLog>();
            platform::Services().settings = profile.settings;
            platform::desktop::InstallStores(profile.dir.path());
            for (int i = 0; i < kRounds; ++i) {
                CurrencyController::CreditBalance(0, 1);
                // Rounds 0, 10 and so on up to 190 pay a ruby, 20 per copy. A refusal reaches the
                // parent as the exit status.
                if (i % 10 == 0 && !CurrencyController::DebitBalance(1, 1)) status = 1;
                Prefs::AddNumGames(1);
                UserLevel::AddXP(1);
            }
            platform::ResetServices();  // what waited for the other copy is written here
        }
        // _exit() skips destructors, hence the explicit reset before it; the harness object and
        // the test runner are left to the parent.
        _exit(status);
    }
    for (pid_t copy : copies) {
        int status = 0;
        // Both copies are waited for before the profile is reopened, so their last writes are in.
        waitpid(copy, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    profile.Reopen();
    // 500 + 400 = 900 coins, 1000 - 40 = 960 rubies and 400 games; a lost update would put a total
    // off.
    EXPECT_EQ(CurrencyController::GetBalance(0), 500 + 2 * kRounds);
    EXPECT_EQ(CurrencyController::GetBalance(1), 1000 - 2 * (kRounds / 10));
    EXPECT_EQ(Prefs::NumGames(), 2 * kRounds);
    // The same experience gained in one copy, one point at a time.
    int level = 1, xp = 0;
    for (int i = 0; i < 2 * kRounds; ++i) {
        // The post-increment hands on the old level, so that level's threshold is subtracted
        // before the level rises. What is left over counts towards the next one.
        if (++xp >= UserLevel::GetNextLevelXP(level)) xp -= UserLevel::GetNextLevelXP(level++);
    }
    EXPECT_EQ(UserLevel::GetUserLevel(), level);
    EXPECT_EQ(UserLevel::GetCurrentXP(), xp);
}

}  // namespace
}  // namespace quiz
