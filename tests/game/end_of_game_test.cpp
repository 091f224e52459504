// How a game ends: the coins paid for each way of ending it and nothing paid after it, the result
// dialog's look, the replay, closing the window, the leave dialog that holds the game, and the claim
// dialog.
#include <gtest/gtest.h>

#include "economy/bet_utils.h"
#include "economy/claim_dialog.h"
#include "game/end_game_dialog.h"
#include "game/tenths.h"
#include "records/const.h"
#include "records/user_level.h"
#include "services/admob_controller.h"
#include "support/play_harness.h"
#include "ui/c_utils.h"

namespace quiz {
namespace {

using support::PlayHarness;

// The ways a game can finish. EndTheGame plays each one out, and FilesFor prepares the question
// files for the one that needs a broken question.
enum class Ending { WrongGivenUp, TimeOutGivenUp, WrongWithTwoLeft, Left, Won, NoQuestion };

struct EndCase {
    const char* name;
    Ending how;
    int rung;      // the rung being played when the game ends
    int betIndex;  // Const::BETS: 0, 100, 200, 500, 1000, 2000, 5000
    // The base coins of the rung before the one being played, times the stake over 5, or times 10
    // without a stake. Lost on rung 6 with stake 100: 8 * 100 / 5 = 160. On rung 1 no rung has
    // been passed, so nothing is paid.
    int coins;     // paid into the wallet and added to the won-coins total
    // Null for a game that was left: it goes home without a result dialog, and the test returns
    // before it reads the title or the sound. In the table, being paid 40 on a stake of 100 reads
    // GameOver, while 160 on the same stake reads Congratulation.
    const char* title;
    const char* sound;
};

// The shipped prize table's base coins: 1, 2, 3, 5, 8, 12, 18, 25, 35, 50, 70, 100, 140, 200, 300.
const EndCase kEndings[] = {
    {"WrongOnRungOne", Ending::WrongGivenUp, 1, 0, 0, "OhNo", "FailQuestion1"},
    {"TimeOutOnRungOne", Ending::TimeOutGivenUp, 1, 0, 0, "OhNo", "FailQuestion1"},
    {"WrongOnRungSixWithStake100", Ending::WrongGivenUp, 6, 1, 8 * 100 / 5, "Congratulation", "Win"},
    {"WrongOnRungThreeWithStake100", Ending::WrongGivenUp, 3, 1, 2 * 100 / 5, "GameOver", "GameOver"},
    {"WrongWithTwoAnswersLeft", Ending::WrongWithTwoLeft, 4, 0, 3 * 10, "Congratulation", "Win"},
    {"LeftOnRungFour", Ending::Left, 4, 0, 3 * 10, nullptr, nullptr},
    {"LeftOnTheLadderOfRungOne", Ending::Left, 1, 6, 0, nullptr, nullptr},
    {"WonWithStake5000", Ending::Won, 16, 6, 300 * 5000 / 5, "Congratulation", "Victory"},
    {"NoQuestionOnRungThree", Ending::NoQuestion, 3, 0, 2 * 10, "Congratulation", "Win"},
};

// Plays a game from its start to the end the case describes. The button that ends it is pressed twice,
// as an impatient player would.
void EndTheGame(PlayHarness& game, const EndCase& e) {
    // This leaves the game on the ladder at the given rung. For rung 16 it answers all fifteen
    // questions, which wins the game, so no rung is left to press.
    game.ClimbTo(e.rung);
    if (e.how != Ending::Left && e.how != Ending::Won) game.ClickRung(e.rung);
    switch (e.how) {
        case Ending::WrongGivenUp:
        case Ending::TimeOutGivenUp:
            // The question opens 0.5 s after the press and takes answers 3.4 s later; the tiny
            // extra steps past the exact moment.
            game.Advance(0.5 + 3.4 + 1e-6);
            if (e.how == Ending::WrongGivenUp) {
                game.Answer(game.WrongIndex());
                game.Advance(2.3);
            } else {
                // 30 s of countdown, 1 s until the offer and 0.3 s for it to appear.
                game.Advance(31.3);
            }
            // A failed ASSERT returns from this helper only; the test that called it carries on
            // with its own checks.
            ASSERT_TRUE(game.Showing(DialogType::Continue));
            game.Click("closeButton");
            game.Click("closeButton");
            // The dialog closes in 0.25 s, then the solution runs for 3 s before the result opens.
            game.Advance(0.25 + 3.0 + 1e-3);
            break;
        case Ending::WrongWithTwoLeft:
            game.Advance(0.5 + 3.4 + 1e-6);
            // With two answers counted, the wrong answer skips the offer and the result opens 4.0
            // s after it.
            game.game().remainAnswerCount = 2;
            game.Answer(game.WrongIndex());
            game.Advance(4.0 + 1e-3);
            break;
        case Ending::Left:
            game.Back();
            game.Settle();
            game.Click("leaveGameButton");
            // Time does not move after this press: the coins are paid by the press itself, and
            // callers measure the 0.8 s until the home screen from here.
            game.Click("leaveGameButton");
            break;
        case Ending::Won:
        case Ending::NoQuestion:
            // For the missing question this is the moment the rung hands over: nothing can be
            // loaded, so the game ends there. A won game has already ended and only waits.
            game.Advance(0.5 + 1e-6);
            break;
    }
}

support::Fixture::Files FilesFor(const EndCase& e) {
    auto files = support::Fixture::TenWordQuestions();
    // The files are keyed by rung, so only the rung to be played loses its questions and the climb
    // up to it works as usual.
    if (e.how == Ending::NoQuestion) files[e.rung] = "not a question record\n";
    return files;
}

// GoogleTest looks this function up by the type's namespace and uses it in its messages; otherwise
// it would print the raw bytes of the case.
void PrintTo(const EndCase& e, std::ostream* out) {
    *out << e.name;
}

class Endings : public ::testing::TestWithParam<EndCase> {};

TEST_P(Endings, PayTheCoinsOfTheLastRungAnsweredRightOnce) {
    const EndCase& e = GetParam();
    PlayHarness game(FilesFor(e));
    BetUtils::SetBetIndex(e.betIndex);
    // Choosing a stake and opening the play screen directly takes no coins, so the balance is
    // compared with this one even for the stake of 5000.
    int before = PlayHarness::Coins();
    game.Open();
    EndTheGame(game, e);
    if (e.how == Ending::NoQuestion) {
        EXPECT_FALSE(game.game().loadQuestionTask.running());
        EXPECT_FALSE(game.game().countdown.timerTask.running());
        // Each question shown counts one. Rung 3 without a question means two were shown, on rungs
        // 1 and 2.
        EXPECT_EQ(Prefs::NumQuestions(), e.rung - 1) << "nothing was put on the screen";
    }
    EXPECT_EQ(PlayHarness::Coins(), before + e.coins);
    EXPECT_EQ(Prefs::WinCoins(), e.coins);
    // Statistics once, with the rung reached (the average of one game is that game's rung).
    EXPECT_FLOAT_EQ(Prefs::AverageQuestionsReached(), static_cast<float>(e.rung));
    // A game counts as won for this figure from rung 6 on, that is after five right answers, even
    // when it ended with a wrong one.
    EXPECT_EQ(Prefs::NumWonGames(), e.rung > 5 ? 1 : 0);
    if (e.how == Ending::Left) {
        // One millisecond before and one after the 0.8 s mark. Scene 1 is the play screen and
        // scene 0 is home.
        game.Advance(0.8 - 1e-3);
        EXPECT_EQ(game.engine.scenes().current(), 1);
        game.Advance(2e-3);
        EXPECT_EQ(game.engine.scenes().current(), 0) << "home 0.8 s after leaving";
        return;
    }
    ASSERT_TRUE(game.Showing(DialogType::EndGame));
    auto& result = game.Dialog<EndGameDialog>(DialogType::EndGame);
    EXPECT_EQ(result.title->phrase(), e.title);
    EXPECT_EQ(result.coinText->text(), Utils::NumToString(e.coins));
    // Exactly once, although the button that ended the game was pressed twice.
    EXPECT_EQ(std::count(game.sounds.begin(), game.sounds.end(), e.sound), 1);
    // The two halves of the dialog exclude each other: rung 1 means no right answer, and any
    // higher rung means at least one.
    EXPECT_EQ(result.hasCorrect->activeSelf(), e.rung > 1);
    EXPECT_EQ(result.noCorrect->activeSelf(), e.rung == 1);
    if (e.rung == 1) {
        EXPECT_EQ(result.moneyText->text(), "$0");
    }
    // Long enough for a delayed second payment to show up in the balance.
    game.Advance(5.0);
    EXPECT_EQ(PlayHarness::Coins(), before + e.coins) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(GameEnd, Endings, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// What an ended game wrote into the player's record; nothing that comes after may write it again.
struct Ledger {
    // The initialisers read the stored records when a Ledger is created, so declaring one takes a
    // snapshot. Two of them, declared before and after an action, show what the action changed.
    int coins = PlayHarness::Coins();
    int winCoins = Prefs::WinCoins();
    int wonGames = Prefs::NumWonGames();
    int level = UserLevel::GetUserLevel();
    int xp = UserLevel::GetCurrentXP();
    float average = Prefs::AverageQuestionsReached();
};

// What the player does once the game is over. AfterCases combines these with the endings, and
// AfterName relies on their order.
enum class After { BackKey, ReplayThenBackKey, Background, CloseTheWindow };

struct AfterCase {
    EndCase ending;
    After after;
};

// Nine endings times four actions, less the replay for the two games that were left: 34 cases.
std::vector<AfterCase> AfterCases() {
    std::vector<AfterCase> cases;
    for (const EndCase& e : kEndings) {
        for (After after :
             {After::BackKey, After::ReplayThenBackKey, After::Background, After::CloseTheWindow}) {
            // A game that was left has no result to replay from.
            if (e.how == Ending::Left && after == After::ReplayThenBackKey) continue;
            cases.push_back({e, after});
        }
    }
    return cases;
}

const char* AfterName(After after) {
    // Indexed by the enum's value, so the names must stay in the order in which After lists its
    // members.
    static constexpr const char* kNames[] = {"ThenTheBackKey", "ThenReplayAndTheBackKey", "ThenTheBackground",
                                             "ThenTheWindowIsClosed"};
    return kNames[static_cast<int>(after)];
}

void PrintTo(const AfterCase& c, std::ostream* out) {
    *out << c.ending.name << AfterName(c.after);
}

class AfterTheEnd : public ::testing::TestWithParam<AfterCase> {};

TEST_P(AfterTheEnd, NothingPaysTheGameAgain) {
    const auto& [e, after] = GetParam();
    PlayHarness game(FilesFor(e));
    BetUtils::SetBetIndex(e.betIndex);
    game.Open();
    EndTheGame(game, e);
    // The snapshot has to be taken here, after the ending has paid and before the action that must
    // not pay again.
    Ledger ended;
    // Makes sure the ending did pay; otherwise the comparisons below would hold for a game that
    // never finished.
    ASSERT_EQ(ended.winCoins, e.coins);
    // Depending on where the game stands, the back key may open the leave dialog or not. If the
    // dialog is there its button is pressed too, which is the step that could end a game a second
    // time.
    auto leaveIfAsked = [&] {
        game.Settle();
        if (game.Find("leaveGameButton") != nullptr) game.Click("leaveGameButton");
    };
    // Stays 0 except for a replay, the one action here that may change the balance.
    int stake = 0;
    switch (after) {
        case After::BackKey:
            game.Settle();  // once the dialog that ended the game has gone
            game.Back();
            leaveIfAsked();
            break;
        case After::ReplayThenBackKey:
            // The back key in the second before the new game starts.
            stake = Const::BETS[static_cast<std::size_t>(BetUtils::GetBetIndex())];
            game.Click("replayButton");
            game.Advance(0.3);
            game.Back();
            leaveIfAsked();
            break;
        case After::Background:
            game.driver.Pause();
            game.driver.MoveClock(90);
            game.driver.Resume();
            break;
        case After::CloseTheWindow:
            game.driver.Close();
            break;
    }
    // Covers the 0.8 s until the home screen, and together with the 0.3 s above also the 1 s
    // before a replayed game starts.
    game.Advance(1.0);
    Ledger now;
    // The stake of the new game is the only difference allowed. A second payment would make the
    // balance higher, by 160 for the case on rung 6.
    EXPECT_EQ(now.coins, ended.coins - stake);
    EXPECT_EQ(now.winCoins, ended.winCoins);
    EXPECT_EQ(now.wonGames, ended.wonGames);
    EXPECT_EQ(now.level, ended.level);
    EXPECT_EQ(now.xp, ended.xp);
    EXPECT_EQ(now.average, ended.average);
    if (after == After::ReplayThenBackKey) {
        // The back key pressed between the two games must neither leave the screen nor stop the
        // new game from starting at rung 1.
        ASSERT_EQ(game.engine.scenes().current(), 1) << "still on the play screen";
        EXPECT_EQ(Prefs::NumGames(), 2) << "the new game started";
        EXPECT_EQ(game.game().currentQuestion, 1);
        EXPECT_TRUE(game.game().ladder.showing());
    }
}

// GoogleTest needs a unique name made of letters, digits and underscores for each case; joining
// the two parts gives one for each pair.
std::string AfterCaseName(const ::testing::TestParamInfo<AfterCase>& info) {
    return std::string(info.param.ending.name) + AfterName(info.param.after);
}

INSTANTIATE_TEST_SUITE_P(GameEnd, AfterTheEnd, ::testing::ValuesIn(AfterCases()), AfterCaseName);

// Closing the window during a game ends it as leaving does: the coins reached are kept, the experience
// and the statistics counted once, and the run stops.
TEST(ClosingTheWindow, EndsTheGameUnderWayAsLeavingDoes) {
    // The stages of a question at which the window can be closed. They differ in what is still
    // pending: nothing but the player, an open offer, the step to the next rung, or the result.
    enum class Moment {
        OnTheLadder,
        Answering,
        WithTheContinueOffer,
        WhileARightAnswerFlashes,
        DuringTheSolution
    };
    struct Case {
        Moment moment;
        int rung;   // the rung counted as reached
        int coins;  // the coins kept: the base coins of the rung before it, 10 each without a stake
    };
    const Case cases[] = {
        {Moment::OnTheLadder, 4, 30},
        {Moment::Answering, 4, 30},
        {Moment::WithTheContinueOffer, 4, 30},
        {Moment::WhileARightAnswerFlashes, 5, 50},  // judged right: rung 4 is reached
        {Moment::DuringTheSolution, 4, 30},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.moment));
        PlayHarness game;
        game.Open();
        // Three questions are answered right on the way, so 3 base coins times 10 are already
        // earned when rung 4 is reached.
        game.ClimbTo(4);
        if (k.moment != Moment::OnTheLadder) game.ToAnswering();
        switch (k.moment) {
            case Moment::OnTheLadder:
            case Moment::Answering:
                break;
            case Moment::WithTheContinueOffer:
                game.Answer(game.WrongIndex());
                game.Advance(2.3);
                ASSERT_TRUE(game.Showing(DialogType::Continue));
                break;
            case Moment::WhileARightAnswerFlashes:
                game.Answer(game.RightIndex());
                // The judging is at 1.0 s and the ladder comes at 3.5 s. In between, the answer
                // already counts, though the screen still shows the old question: 5 base coins
                // times 10 make 50.
                game.Advance(1.5);
                break;
            case Moment::DuringTheSolution:
                game.game().remainAnswerCount = 2;
                game.Answer(game.WrongIndex());
                // Half a second after the judging and well before the result would open at 4.0 s,
                // so closing has to do the paying that the result has not done yet.
                game.Advance(1.5);
                break;
        }
        game.driver.Close();
        EXPECT_TRUE(game.engine.quitRequested());
        // The wallet starts with 500 coins, and no stake was set.
        EXPECT_EQ(PlayHarness::Coins(), 500 + k.coins);
        EXPECT_EQ(Prefs::WinCoins(), k.coins);
        EXPECT_EQ(UserLevel::GetCurrentXP(), k.rung) << "the experience of the rung reached, once";
        EXPECT_FLOAT_EQ(Prefs::AverageQuestionsReached(), static_cast<float>(k.rung));
        EXPECT_EQ(Prefs::NumGames(), 1);
        // Nothing that was under way pays again.
        game.Advance(6.0);
        EXPECT_EQ(PlayHarness::Coins(), 500 + k.coins);
        EXPECT_EQ(UserLevel::GetCurrentXP(), k.rung);
    }
}

TEST(EndGameDialog, AWonGameShowsTheVictoryLookAndCountsTheWin) {
    PlayHarness game;
    game.Open();
    game.ClimbTo(16);
    ASSERT_TRUE(game.Showing(DialogType::EndGame));
    auto& result = game.Dialog<EndGameDialog>(DialogType::EndGame);
    // The prize table has fifteen rungs, so a won game stands one past the last. Code that uses
    // this number as a rung must allow for 16.
    EXPECT_EQ(game.game().currentQuestion, 16);
    EXPECT_TRUE(result.victoryContent->activeSelf());
    EXPECT_FALSE(result.normalContent->activeSelf());
    EXPECT_EQ(result.overlay->color(), support::TestScreenData().victoryOverlayColor);
    EXPECT_NE(result.node().Find("endParticle"), nullptr);
    EXPECT_EQ(result.moneyText->text(), "$1,000,000") << "written as on the ladder";
    EXPECT_EQ(Prefs::NumWins(), 1);
    EXPECT_EQ(game.analytics->Count("Winner"), 1);
    // The finished game leaves the music muted; the next game or the next screen turns it on
    // again.
    EXPECT_TRUE(Music::muted());
    EXPECT_TRUE(game.game().interactable);
}

TEST(EndGameDialog, NoInterstitialComesOverTheResultAndItsTurnIsLeftForTheNextDialog) {
    PlayHarness game;
    // Adverts are switched on before the screen opens, so a missing advert cannot be put down to
    // the setting.
    AdmobController::instance->adsEnabled = true;
    game.Open();
    game.ClimbTo(16);
    ASSERT_TRUE(game.Showing(DialogType::EndGame));
    game.Advance(2.0);  // long after it finished opening
    EXPECT_FALSE(AdmobController::instance->ShowingInterstitialAd());
    // Zero means that no time was recorded. Recording one without showing an advert would make the
    // next dialog wait for nothing.
    EXPECT_EQ(CUtils::GetActionTime("show_ads"), 0) << "no advert shown, so none is due to wait its period";
}

TEST(EndGameDialog, ReplayStakesTheSameBetAgainOrFallsBackToTheLowestAndStartsANewGameASecondLater) {
    // Each case gives the stake, the balance at the result, and what the replay leaves of both.
    // The index changes only when the stake cannot be paid: 150 does not cover 200, so index 2
    // becomes 0 and the coins stay.
    struct Case {
        int betIndex;
        int balanceAfterGame;
        int balanceAfterReplay;
        int betIndexAfter;
        const char* betText;
    };
    // Lost on rung 1: the game itself paid nothing, so the balance at the result is the one set here.
    const Case cases[] = {
        {1, 100, 0, 1, "100"},  // the balance equals the stake
        {2, 150, 150, 0, ""},   // cannot afford 200: plays for nothing and remembers that
        {0, 500, 500, 0, ""},   // no stake: free, no coin shown
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.betIndex);
        PlayHarness game;
        BetUtils::SetBetIndex(k.betIndex);
        game.Open();
        // Set after the screen has opened and before the game is lost. Losing on rung 1 pays
        // nothing, so this is still the balance when the result opens.
        CurrencyController::SetBalance(0, k.balanceAfterGame);
        game.ToAnswering();
        game.game().remainAnswerCount = 2;
        game.Answer(game.WrongIndex());
        game.Advance(4.0 + 1e-3);
        ASSERT_TRUE(game.Showing(DialogType::EndGame));
        auto& result = game.Dialog<EndGameDialog>(DialogType::EndGame);
        EXPECT_EQ(result.betText->text(), k.betText);
        // An empty text stands for a free replay, and then the coin beside it is hidden as well.
        EXPECT_EQ(result.coinIcon->activeSelf(), std::string(k.betText) != "");
        game.Click("replayButton");
        game.Click("replayButton");  // pressed again while it closes
        // The stake is taken by the press, while the new game is counted only a second later;
        // until then NumGames still says 1. The second press takes nothing more.
        EXPECT_EQ(PlayHarness::Coins(), k.balanceAfterReplay);
        EXPECT_EQ(BetUtils::GetBetIndex(), k.betIndexAfter);
        EXPECT_EQ(Prefs::NumGames(), 1);
        game.Advance(1.0 + 1e-3);
        EXPECT_EQ(Prefs::NumGames(), 2) << "one new game";
        EXPECT_EQ(game.game().currentQuestion, 1);
        EXPECT_TRUE(game.game().ladder.listQuestionScreen->activeSelf());
        EXPECT_EQ(game.engine.scenes().current(), 1) << "the same screen";
    }
}

TEST(EndGameDialog, HomeGoesToTheHomeScreen) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    game.game().remainAnswerCount = 2;
    game.Answer(game.WrongIndex());
    game.Advance(4.0 + 1e-3);
    game.Click("homeButton");
    // No time passes after the press: from the result the home screen comes at once, unlike the
    // 0.8 s after the leave dialog.
    EXPECT_EQ(game.engine.scenes().current(), 0);
}

TEST(EndGameDialog, TheMusicMuteOfAFinishedGameEndsWithTheNextGameOrTheNextScreen) {
    // Both ways out of the result are tried, since one stays on the play screen and the other
    // changes the scene.
    for (const char* button : {"replayButton", "homeButton"}) {
        SCOPED_TRACE(button);
        PlayHarness game;
        game.Open();
        game.ToAnswering();
        game.game().remainAnswerCount = 2;
        game.Answer(game.WrongIndex());
        game.Advance(4.0 + 1e-3);
        ASSERT_TRUE(game.Showing(DialogType::EndGame));
        EXPECT_TRUE(Music::muted());
        game.Click(button);
        // A replay starts its game 1 s after the press, so the music is checked just past that.
        game.Advance(1.0 + 1e-3);
        EXPECT_FALSE(Music::muted());
    }
}

// The player who opens the leave dialog and thinks it over comes back to the game as they left it.
TEST(LeaveGame, TheDialogHoldsTheCountdown) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    game.Advance(2.0 + 1e-3);
    ASSERT_EQ(game.game().countdown.remainTime, Tenths::Seconds(28));
    game.Back();
    ASSERT_TRUE(game.Showing(DialogType::LeaveGame));
    // Longer than the 28 s left, so a countdown still running behind the dialog would have timed
    // out.
    game.Advance(40.0);
    game.driver.Pause();
    game.driver.MoveClock(10);
    game.driver.Resume();
    EXPECT_EQ(game.game().countdown.remainTime, Tenths::Seconds(28)) << "nor for time in the background";
    EXPECT_TRUE(game.Showing(DialogType::LeaveGame)) << "no time-out behind it";
    game.Click("closeButton");
    game.Settle();
    game.Advance(1.0);
    // One second off 28.0 gives 27.0, and a tick or two may fall while the dialog finishes
    // closing. The tolerance accepts 26.8, 26.9 and 27.0 s.
    EXPECT_NEAR(game.game().countdown.remainTime.ToSeconds(), 26.9, 0.15)
        << "and it runs on once the dialog is gone";
    EXPECT_TRUE(game.game().interactable);
}

TEST(LeaveGame, TheDialogHoldsTheLaddersHandOver) {
    auto data = support::TestScreenData();
    // With this setting the ladder opens the next question without a press, which gives a second
    // kind of hand-over to hold back.
    data.autoLoadNextQuestion = true;
    PlayHarness game(support::Fixture::TenWordQuestions(), data);
    game.Open();
    game.ClimbTo(2);
    for (bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "the rung was pressed" : "by itself");
        if (clicked) game.ClickRung(2);
        game.Back();
        ASSERT_TRUE(game.Showing(DialogType::LeaveGame));
        // The hand-over normally takes half a second, so ten seconds would show one that was not
        // held.
        game.Advance(10.0);
        EXPECT_TRUE(game.game().ladder.showing()) << "the question does not open behind the dialog";
        game.Click("closeButton");
        // 0.25 s for the dialog to close, the full 0.5 s of the hand-over counted anew, and a
        // small margin.
        game.Advance(0.25 + 0.5 + 0.1);
        EXPECT_TRUE(game.game().mainScreen->activeSelf())
            << "it opens half a second after the dialog has gone";
        game.Advance(3.4);
        game.AnswerRight();
    }
}

TEST(LeaveGame, LeavingWithASecondLeftEndsTheGameWithoutAnOffer) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    // 29 of the 30 s are gone; the 2 s spent in the dialog below are more than what is left.
    game.Advance(29.0);
    game.Back();
    game.Advance(2.0);  // the last second does not run out behind the dialog
    ASSERT_TRUE(game.Showing(DialogType::LeaveGame));
    game.Click("leaveGameButton");
    game.Advance(0.5);
    EXPECT_FALSE(game.Showing(DialogType::Continue));
    EXPECT_EQ(PlayHarness::Coins(), 500);
    EXPECT_FLOAT_EQ(Prefs::AverageQuestionsReached(), 1);
    // With the 0.5 s above this passes the 0.8 s at which leaving reaches the home screen.
    game.Advance(0.3 + 1e-3);
    EXPECT_EQ(game.engine.scenes().current(), 0);
}

TEST(ClaimDialog, PaysOnceHoweverItIsClosed) {
    PlayHarness game;
    game.Open();
    auto& claim = game.Dialog<ClaimDialog>(DialogType::Claim);
    // Amount and currency are set before the dialog is shown, and the text and icon checked below
    // come from them. Currency 1 is rubies.
    claim.amount = 10;
    claim.currency = 1;
    game.dialogs->ShowDialog(&claim, DialogShow::OVER_CURRENT);
    game.Settle();
    EXPECT_EQ(game.TextOf("coinTxt"), "10");
    EXPECT_EQ(claim.icon->sprite(), "play_ruby");
    // The back key starts the closing, and the direct Close arrives while it is still under way.
    // Both lead to the payment, which must happen once: 10 + 10 = 20 rubies, not 30.
    game.Back();
    claim.Close();  // a close asked for again while it closes
    game.Settle();
    EXPECT_EQ(PlayHarness::Rubies(), 20);
    EXPECT_FALSE(game.dialogs->IsDialogShowing());
}

}  // namespace
}  // namespace quiz
