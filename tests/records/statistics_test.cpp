#include "records/statistics.h"

#include <gtest/gtest.h>

#include "platform/localization.h"
#include "records/prefs.h"
#include "support/profile_harness.h"

namespace quiz {
namespace {

struct PhraseBook final : platform::Localization {
    std::string Language() const override { return "English"; }
    void SetLanguage(std::string_view) override {}
    std::string Translate(std::string_view phrase) override { return std::string(phrase) + ": {0}"; }
};

class Statistic : public ::testing::Test {
  protected:
    Statistic() { platform::Services().localization = std::make_shared<PhraseBook>(); }
    // A game as the game flow counts it: started, `right` questions answered right, ended on question q.
    static void Play(int q) {
        Prefs::SetNumGames(Prefs::NumGames() + 1);
        int shown = std::min(q, 15);
        Prefs::SetNumQuestions(Prefs::NumQuestions() + shown);
        Prefs::SetNumCorrectAnswers(Prefs::NumCorrectAnswers() + q - 1);
        Statistics::UpdateStatisticBeforeLeaveGame(q);
    }
    support::ProfileHarness profile;
};

TEST_F(Statistic, BeforeTheFirstGameEveryFigureIsZero) {
    auto f = Statistics::Figures();
    EXPECT_EQ(f.numGamesTxt, "0");
    EXPECT_EQ(f.numWinTxt, "Wins: 0");
    EXPECT_EQ(f.numQuestTxt, "0");
    EXPECT_EQ(f.numCorrectQuesTxt, "CorrectAnswer: 0");
    EXPECT_EQ(f.moneyTxt, "0");
    EXPECT_EQ(f.winRateTxt, "0%");
    EXPECT_EQ(f.correctRateTxt, "0%");
    EXPECT_EQ(f.reachedQuestTxt, "0.0/15");
    EXPECT_EQ(f.winrateProgress, 0);
    EXPECT_EQ(f.correctProgress, 0);
    EXPECT_EQ(f.reachedQuestProgress, 0);
}

TEST_F(Statistic, RunningAverageWonGamesAndTruncatedRates) {
    Play(3);
    auto f = Statistics::Figures();
    EXPECT_EQ(f.reachedQuestTxt, "3.0/15");
    EXPECT_EQ(f.numWinTxt, "Wins: 0");

    Play(7);
    f = Statistics::Figures();
    EXPECT_EQ(f.reachedQuestTxt, "5.0/15");
    EXPECT_EQ(f.winRateTxt, "50%");
    EXPECT_EQ(f.winrateProgress, 0.5f);

    Play(2);  // one won game out of three: 33%, not 34%
    f = Statistics::Figures();
    EXPECT_EQ(f.winRateTxt, "33%");
    EXPECT_EQ(f.numGamesTxt, "3");
    EXPECT_EQ(f.numQuestTxt, "12");
    EXPECT_EQ(f.numCorrectQuesTxt, "CorrectAnswer: 9");
    EXPECT_EQ(f.correctRateTxt, "75%");
    EXPECT_EQ(f.reachedQuestTxt, "4.0/15");

    Prefs::SetWinCoins(1234567);
    EXPECT_EQ(Statistics::Figures().moneyTxt, "1234567");
}

TEST_F(Statistic, LeavingOnQuestionSixCountsAsWonAndAlwaysWinningShowsSixteen) {
    Play(6);
    EXPECT_EQ(Prefs::NumWonGames(), 1);
    Play(5);
    EXPECT_EQ(Prefs::NumWonGames(), 1);

    Prefs::SetNumGames(0);
    Prefs::SetNumWonGames(0);
    for (int i = 0; i < 3; ++i) Play(16);
    auto f = Statistics::Figures();
    EXPECT_EQ(f.reachedQuestTxt, "16.0/15");
    EXPECT_GT(f.reachedQuestProgress, 1.0f);  // the fill bar shows it full
    EXPECT_EQ(f.winRateTxt, "100%");
}

TEST_F(Statistic, TheAverageRoundsItsDecimalHalvesAwayFromZero) {
    struct Case {
        float average;
        const char* shown;
    };
    const Case cases[] = {
        {2.25f, "2.3/15"},                        // an exact half in binary too: not to even ("2.2")
        {2.75f, "2.8/15"},   {2.35f, "2.4/15"},   // stored just below 2.35; its digits are 2.35, a half
        {1.45f, "1.5/15"},                        // stored just above 1.45
        {2.349f, "2.3/15"},                       // below the half
        {0.05f, "0.1/15"},   {9.95f, "10.0/15"},  // the carry reaches the units
        {15.95f, "16.0/15"}, {3.0f, "3.0/15"},   {4.04f, "4.0/15"},
    };
    for (const auto& c : cases) {
        Prefs::SetAverageQuestionsReached(c.average);
        EXPECT_EQ(Statistics::Figures().reachedQuestTxt, c.shown) << c.average;
    }
    // The same through the running mean: games ended on questions 1, 2, 3 and 3 average exactly 2.25.
    Prefs::SetNumGames(0);
    for (int q : {1, 2, 3, 3}) Play(q);
    EXPECT_EQ(Prefs::AverageQuestionsReached(), 2.25f);
    EXPECT_EQ(Statistics::Figures().reachedQuestTxt, "2.3/15");
}

}  // namespace
}  // namespace quiz
