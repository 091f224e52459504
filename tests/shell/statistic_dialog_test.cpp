// The statistics dialog from the home screen: every figure from the counters as they stand when it opens.
#include "shell/statistic_dialog.h"

#include <gtest/gtest.h>

#include "records/prefs.h"
#include "records/statistics.h"
#include "support/home_harness.h"

namespace quiz {
namespace {

float Fill(support::HomeHarness& home, std::string_view bar) {
    return home.Find(std::string(bar) + "/fill")->Get<engine::Image>()->fillAmount();
}

TEST(StatisticDialog, OpensFromTheHomeScreenWithTheCountersAsTheyStandEachTime) {
    support::HomeHarness home;
    ASSERT_TRUE(home.Click("showStatisticDialogButton"));
    home.Advance(0.4);
    ASSERT_TRUE(home.controller().IsDialogShowing(DialogType::Statistic));
    const std::pair<const char*, const char*> fresh[] = {
        {"numGamesTxt", "0"},     {"numWinTxt", "Games won: 0"},
        {"numQuestTxt", "0"},     {"numCorrectQuesTxt", "Correct answers: 0"},
        {"moneyTxt", "0"},        {"winRateTxt", "0%"},
        {"correctRateTxt", "0%"}, {"reachedQuestTxt", "0.0/15"},
    };
    for (auto [name, text] : fresh) EXPECT_EQ(home.Text(name), text) << name;
    for (const char* bar : {"winrateProgress", "correctProgress", "reachedQuestProgress"})
        EXPECT_EQ(Fill(home, bar), 0) << bar;
    home.sounds.clear();
    ASSERT_TRUE(home.Click("Statistic/Panel/okButton"));
    home.Advance(0.4);
    EXPECT_FALSE(home.controller().IsDialogShowing());
    EXPECT_EQ(home.sounds, std::vector<std::string>{"Button2"});

    // Three games, one won, every question of the last two right through the top: the figures are read
    // afresh when the dialog opens again, the average of 16 fills its bar.
    Prefs::SetNumGames(3);
    Prefs::SetNumWonGames(1);
    Prefs::SetNumQuestions(40);
    Prefs::SetNumCorrectAnswers(30);
    Prefs::SetWinCoins(1234567);
    Prefs::SetAverageQuestionsReached(16);
    ASSERT_TRUE(home.Click("showStatisticDialogButton"));
    home.Advance(0.4);
    const std::pair<const char*, const char*> played[] = {
        {"numGamesTxt", "3"},      {"numWinTxt", "Games won: 1"},
        {"numQuestTxt", "40"},     {"numCorrectQuesTxt", "Correct answers: 30"},
        {"moneyTxt", "1234567"},   {"winRateTxt", "33%"},
        {"correctRateTxt", "75%"}, {"reachedQuestTxt", "16.0/15"},
    };
    for (auto [name, text] : played) EXPECT_EQ(home.Text(name), text) << name;
    EXPECT_FLOAT_EQ(Fill(home, "winrateProgress"), 1.0f / 3);
    EXPECT_FLOAT_EQ(Fill(home, "correctProgress"), 0.75f);
    EXPECT_EQ(Fill(home, "reachedQuestProgress"), 1);
}

}  // namespace
}  // namespace quiz
