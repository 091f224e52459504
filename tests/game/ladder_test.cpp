// The prize ladder: coins per rung for each stake, the ladder's looks between questions, and the
// screen data that fill it.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "economy/bet_utils.h"
#include "game/question_button.h"
#include "support/play_harness.h"

namespace quiz {
namespace {

using support::PlayHarness;

// The coins are the weight times a fifth of the stake: 3 at 200 gives 3 * 200 / 5 = 120. A result
// beyond the range of int stops at its maximum, and a negative weight keeps its sign.
TEST(GetCoin, ScalesTheRungsWeightByTheStakeWithoutOverflowing) {
    support::ProfileHarness profile;
    struct Case {
        int betIndex;
        int baseCoin;
        int coins;
    };
    const Case cases[] = {
        {0, 3, 30},    // no stake counts as 50
        {2, 3, 120},   // 200
        {6, 3, 3000},  // 5000
        {6, 300, 300000}, {6, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {6, -7, -7000},   {1, 1, 20},
    };
    for (const Case& k : cases) {
        BetUtils::SetBetIndex(k.betIndex);
        EXPECT_EQ(Ladder::GetCoin(k.baseCoin), k.coins) << k.betIndex << " " << k.baseCoin;
    }
    BetUtils::SetBetIndex(99);  // a stored index outside the table plays without a stake
    EXPECT_EQ(Ladder::GetCoin(3), 30);
}

TEST(Ladder, FadesInAtGameStartWithTheRungsMoneyAndCoinsAndTheFirstRungPulsing) {
    PlayHarness game;
    // Set before the ladder is filled. Index 1 pays 20 coins per unit of weight, so rung 1 with
    // weight 1 shows 20.
    BetUtils::SetBetIndex(1);
    game.Open();
    EXPECT_NE(game.Find("rung14"), nullptr) << "the first row to fade in";
    EXPECT_EQ(game.Find("rung1"), nullptr) << "hidden until it fades in, 0.65 s after the first";
    // Rung 1 starts its fade at 0.65 s and needs another 0.3 s. After that every row can be found
    // and read.
    game.Advance(0.65 + 0.3 + 1e-3);
    EXPECT_EQ(game.TextOf("rung14/Money"), "$500,000");
    EXPECT_EQ(game.TextOf("rung14/Coin"), "4,000");
    EXPECT_EQ(game.TextOf("rung15/Money"), "$1,000,000");
    EXPECT_EQ(game.TextOf("rung15/Coin"), "6,000");
    EXPECT_EQ(game.TextOf("rung1/Coin"), "20");
    // No rung has been passed yet, so walking away pays nothing.
    EXPECT_EQ(game.TextOf("quitCoinText"), "0");
    for (int rung = 1; rung <= 15; ++rung) {
        EXPECT_EQ(game.Button("rung" + std::to_string(rung)).interactable(), rung == 1) << rung;
    }
    auto* image = game.Find("rung1")->Get<engine::Image>();
    EXPECT_EQ(image->sprite(), "play_rung_current");
    // Moves to an absolute time, 1.001 s on the harness clock, whatever the steps above added up
    // to.
    game.Advance(1.0 + 1e-3 - game.now());
    EXPECT_NEAR(image->color().a, 0.7f, 0.01f) << "breathing: at its lowest a second after the ladder showed";
}

TEST(Ladder, AfterRungSevenThePassedRungsAreTintedAndRungEightIsTheOnlyOneToPress) {
    PlayHarness game;
    game.Open();
    game.ClimbTo(8);
    // Taken from the test data rather than written out, so the check follows a change of the
    // colour there.
    const auto tint = support::TestScreenData().finishQuestionColor;
    for (int rung = 1; rung <= 15; ++rung) {
        std::string name = "rung" + std::to_string(rung);
        auto* look = game.Find(name)->Get<QuestionButton>();
        // Only passed rungs are tinted. Rung 8, the current one, stays as white as those still
        // ahead.
        EXPECT_EQ(look->texts.front()->color(), rung < 8 ? tint : engine::Color::White()) << name;
        EXPECT_EQ(game.Button(name).interactable(), rung == 8) << name;
        EXPECT_EQ(game.Find(name)->Get<engine::Image>()->sprite(),
                  rung == 8 ? "play_rung_current" : "play_rung_normal");
    }
    EXPECT_EQ(game.TextOf("quitCoinText"), "180") << "the coins of rung 7, without separators";
    // Goes on in the same game, so the highlight has to move from rung 8 to rung 15 and leave no
    // second rung open.
    game.ClimbTo(15);
    EXPECT_TRUE(game.Button("rung15").interactable());
    EXPECT_FALSE(game.Button("rung14").interactable());
    EXPECT_EQ(game.Find("rung15")->Get<engine::Image>()->sprite(), "play_rung_current");
    // Without a stake a unit of weight pays 10 coins, so 2000 stands for the weight 200 of rung
    // 14, the last one passed.
    EXPECT_EQ(game.TextOf("quitCoinText"), "2000");
}

TEST(Ladder, ANewGameAfterReachingTheTopRungStartsFromAQuietLadder) {
    PlayHarness game;
    game.Open();
    game.ClimbTo(15);
    game.ToAnswering();
    // Puts the game in the state after fifty-fifty, where a wrong answer leads to the end of the
    // game and its replay button.
    game.game().remainAnswerCount = 2;
    game.Answer(game.WrongIndex());
    // One second until the judging and three more until the closing dialog is up.
    game.Advance(4.0 + 1e-3);
    game.Click("replayButton");
    game.Advance(1.0 + 1.0);
    auto* top = game.Find("rung15")->Get<engine::Image>();
    EXPECT_EQ(top->sprite(), "play_rung_normal");
    // The pulse started for the old game has to be stopped as well. Otherwise it would go on
    // changing the colour of a rung that is no longer current.
    EXPECT_FALSE(engine::Tween::IsTweening(top));
    EXPECT_FALSE(game.Button("rung15").interactable());
}

// Each value is judged by itself: the zero time, the colour name and the short table fall back and
// are logged, while the two good values are taken. That makes the three errors counted below.
TEST(PlayScreenData, KeepsTheDefaultsForWhatIsMissingOrBrokenAndNamesEachFault) {
    support::ProfileHarness profile;
    auto data = PlayScreenData::Parse(R"({"questionTimer": 0, "autoLoadNextQuestion": false,
        "circleTimerToColor": "#E74C3C80", "finishQuestionColor": "red",
        "awardForQuestion": [{"money": 1, "baseCoin": 1}]})");
    const PlayScreenData defaults;
    EXPECT_EQ(data.questionTimer, 30)
        << "a zero question time would leave the countdown nothing to divide by";
    EXPECT_FALSE(data.autoLoadNextQuestion);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_EQ(data.circleTimerToColor, engine::Color::Hex(0xE74C3C, 128 / 255.0f));
    EXPECT_EQ(data.finishQuestionColor, defaults.finishQuestionColor);
    EXPECT_EQ(data.awardForQuestion[14].money, 1000000) << "a short table is refused whole";
    EXPECT_EQ(profile.log->Errors().size(), 3u);
    // Text that is not JSON at all still yields usable data. It comes after the count because it
    // may log an error of its own.
    EXPECT_EQ(PlayScreenData::Parse("[").questionTimer, 30);
}

// A file that cannot be opened leaves the text empty, and Parse answers damaged text with the
// defaults. The expectation is needed so that a missing file is reported and not taken for a
// matching one. It is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
PlayScreenData ShippedScreenData() {
    std::ifstream file(std::string(QL_TEST_DATA_DIR) + "/" + PlayScreenData::kResource);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "the shipped file is missing";
    return PlayScreenData::Parse(text.str());
}

// The game falls back on the defaults when the file is damaged; they must not look different from it.
TEST(PlayScreenData, TheDefaultsAreTheValuesOfTheShippedFile) {
    // Has to exist before the parsing, since its log collects the errors checked next.
    support::ProfileHarness profile;
    PlayScreenData shipped = ShippedScreenData();
    EXPECT_TRUE(profile.log->Errors().empty());
    const PlayScreenData defaults;
    // The colours are compared one by one first, so a failure names the field. The comparison of
    // the whole then covers the rest.
    EXPECT_EQ(shipped.finishQuestionColor, defaults.finishQuestionColor);
    EXPECT_EQ(shipped.normalOverlayColor, defaults.normalOverlayColor);
    EXPECT_EQ(shipped.victoryOverlayColor, defaults.victoryOverlayColor);
    EXPECT_EQ(shipped.circleTimerFromColor, defaults.circleTimerFromColor);
    EXPECT_EQ(shipped.circleTimerToColor, defaults.circleTimerToColor);
    EXPECT_TRUE(shipped == defaults) << "every other value: prize table, time, sprites";
}

TEST(PlayScreenData, TheShippedPrizeTableClimbsFrom100ToAMillionAndItsCoinsRise) {
    support::ProfileHarness profile;
    PlayScreenData data = ShippedScreenData();
    EXPECT_TRUE(profile.log->Errors().empty());
    EXPECT_EQ(data.awardForQuestion.front().money, 100);
    EXPECT_EQ(data.awardForQuestion.back().money, 1000000);
    // Starts at the second rung because each is compared with the one below. After a prize of 100
    // the next may be at most 210.
    for (int i = 1; i < 15; ++i) {
        EXPECT_GT(data.awardForQuestion[i].money, data.awardForQuestion[i - 1].money);
        EXPECT_GT(data.awardForQuestion[i].baseCoin, data.awardForQuestion[i - 1].baseCoin);
        EXPECT_LE(data.awardForQuestion[i].money, 2.1 * data.awardForQuestion[i - 1].money)
            << "roughly doubling";
    }
    EXPECT_EQ(data.questionTimer, 30);
}

}  // namespace
}  // namespace quiz
