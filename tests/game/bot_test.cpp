// The bot plays whole games through the screen, from the ladder to the result and again.
#include "app/bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/play_harness.h"

namespace quiz {
namespace {

TEST(Bot, PlaysGamesToTheirResultAndReplaysFromIt) {
    support::PlayHarness game;
    game.Open();
    app::Bot bot(game.driver, 7);
    ASSERT_TRUE(bot.Play(6));
    const auto& r = bot.result();
    EXPECT_EQ(r.games, 6);
    EXPECT_EQ(Prefs::NumGames(), 6) << "the sixth result is left on screen, not replayed";
    EXPECT_TRUE(game.Showing(DialogType::EndGame));
    EXPECT_GE(r.questions, 6);
    EXPECT_EQ(r.questions, Prefs::NumQuestions());

    EXPECT_EQ(r.coins, support::PlayHarness::Coins());
    EXPECT_EQ(r.coins, 500 + Prefs::WinCoins()) << "no stake: every coin won was kept";
    EXPECT_LE(r.rubies, 10);
    EXPECT_EQ((10 - r.rubies) % 2, 0);
    // Another round goes on from the result on screen without counting it twice.
    ASSERT_TRUE(bot.Play(1));
    EXPECT_EQ(bot.result().games, 7);
    EXPECT_EQ(Prefs::NumGames(), 7);
}

TEST(Bot, UsesEveryLifelineInSomeOfItsGames) {
    support::PlayHarness game;
    game.Open();
    app::Bot bot(game.driver, 11);
    ASSERT_TRUE(bot.Play(12));
    const auto& used = bot.result().lifelines;
    for (std::size_t i = 0; i < used.size(); ++i) {
        EXPECT_GT(used[i], 0) << app::Bot::kLifelines[i];
        EXPECT_LT(used[i], 12) << app::Bot::kLifelines[i] << ": in some games, not all";
    }
    // Each press did what the lifeline does.
    auto count = [&](std::string_view sound) {
        return std::count(game.sounds.begin(), game.sounds.end(), sound);
    };
    EXPECT_EQ(count("Remove2Answer"), used[0]);
    EXPECT_EQ(count("AskAudience"), used[1]);
    EXPECT_EQ(count("ChangeQuestion"), used[2]);
}

TEST(Bot, AReplayTheWalletCannotPayIsCountedOnceAndStopsTheBot) {
    support::PlayHarness game;
    // Below even the free stake: the result's replay is refused and the result stays on screen.
    CurrencyController::SetBalance(0, -1000000);
    game.Open();
    app::Bot bot(game.driver, 7);
    EXPECT_FALSE(bot.Play(3));
    EXPECT_EQ(bot.result().games, 1);
    EXPECT_EQ(Prefs::NumGames(), 1);
    EXPECT_TRUE(game.Showing(DialogType::EndGame));
    EXPECT_TRUE(game.profile.log->Contains("bot: the replay was refused"));
}

TEST(Bot, ResultLineNamesEveryFigure) {
    app::BotResult r{3, 1, 40, 1234, 4, 512.25, 0.0125};
    EXPECT_EQ(r.Line(), "games=3 wins=1 questions=40 coins=1234 rubies=4 simulated_s=512.2 wall_s=0.013");
}

}  // namespace
}  // namespace quiz
