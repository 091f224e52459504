// The countdown: its number and ring, the time-out and the continue offer it opens, an answer that stops
// it, and the time spent with the app in the background.
#include <gtest/gtest.h>

#include "game/continue_dialog.h"
#include "game/tenths.h"
#include "support/play_harness.h"

namespace quiz {
namespace {

using support::PlayHarness;

// Times in these tests are counted from the start of the countdown, not from the previous step, so
// small margins such as 1e-3 do not add up over a test.
struct Countdown : ::testing::Test {
    Countdown() {
        game.Open();
        game.ToAnswering();
        // ToAnswering stops a millionth of a second after the countdown begins, and that is taken
        // off again here. At then advances by the difference to the present, so its times must
        // rise within a test.
        started = game.now() - 1e-6;
    }
    // Seconds since the countdown started.
    void At(double t) { game.Advance(started + t - game.now()); }
    GameController& c() { return game.game(); }
    PlayHarness game;
    // Measured on the engine's time. Moving the device clock, as the background tests do, leaves
    // it unchanged.
    double started = 0;
};

TEST_F(Countdown, TheNumberChangesOnTheSecondAndTheTimeOutOpensTheContinueOfferOneSecondLater) {
    EXPECT_EQ(c().countdown.timerText->text(), "30");
    At(1.0 - 1e-3);
    EXPECT_EQ(c().countdown.timerText->text(), "30");
    // Nine ticks have passed: 300 - 9 = 291 tenths. The text still reads 30, so a started second
    // is shown whole, and "0" appears only when nothing is left.
    EXPECT_EQ(c().countdown.remainTime, Tenths::FromTenths(291));
    At(1.0 + 1e-3);
    EXPECT_EQ(c().countdown.timerText->text(), "29");
    At(30.0 - 1e-3);
    EXPECT_EQ(c().countdown.timerText->text(), "1");
    EXPECT_TRUE(c().interactable);
    At(30.0 + 1e-3);
    EXPECT_EQ(c().countdown.timerText->text(), "0");
    EXPECT_EQ(c().countdown.remainTime, Tenths());
    EXPECT_FALSE(c().interactable);
    EXPECT_TRUE(c().isAnswerSelected);
    EXPECT_FALSE(game.Button("answerButtons0").interactable());
    // The time-out stops the answers at once, but the offer waits a full second; the two checks
    // enclose the 31.0 s mark.
    At(31.0 - 1e-3);
    EXPECT_FALSE(game.dialogs->IsDialogShowing());
    At(31.0 + 1e-3);
    ASSERT_TRUE(game.Showing(DialogType::Continue));
    EXPECT_TRUE(game.Dialog<ContinueDialog>(DialogType::Continue).timeUp);
    EXPECT_EQ(game.Dialog<ContinueDialog>(DialogType::Continue).messText->phrase(), "TimeUpMess");
    EXPECT_EQ(game.Dialog<ContinueDialog>(DialogType::Continue).messText2->phrase(), "ContinueTimeUpMess");
}

TEST_F(Countdown, TheRingEmptiesFromTheFullTimeColourToTheNoTimeColour) {
    auto& ring = *c().countdown.timerProgress;
    EXPECT_EQ(ring.fillAmount(), 1.0f);
    EXPECT_EQ(ring.color(), c().data.circleTimerFromColor);
    // 150 of the 300 tenths are gone, so the ring is half full and its colour is halfway between
    // the two ends.
    At(15.0 + 1e-3);
    EXPECT_FLOAT_EQ(ring.fillAmount(), 0.5f);
    engine::Color half =
        engine::Color::Lerp(c().data.circleTimerFromColor, c().data.circleTimerToColor, 0.5f);
    EXPECT_NEAR(ring.color().r, half.r, 1e-6);
    EXPECT_NEAR(ring.color().g, half.g, 1e-6);
    EXPECT_NEAR(ring.color().b, half.b, 1e-6);
    At(30.0 + 1e-3);
    // Exact comparison at both ends: no rounding may leave a sliver of the ring or a slightly
    // different colour.
    EXPECT_EQ(ring.fillAmount(), 0.0f);
    EXPECT_EQ(ring.color(), c().data.circleTimerToColor);
}

TEST_F(Countdown, AnAnswerWith12_3SecondsLeftEndsTheCountdownAfterOneMoreTickWithoutATimeOut) {
    At(17.7 + 1e-3);
    // 177 ticks have passed: 300 - 177 = 123 tenths.
    ASSERT_EQ(c().countdown.remainTime, Tenths::FromTenths(123));
    game.Answer(game.WrongIndex());
    At(17.8 + 1e-3);
    EXPECT_EQ(c().countdown.remainTime, Tenths::FromTenths(122));
    EXPECT_FALSE(c().countdown.timerTask.running());
    // Well beyond the 30 s at which an uninterrupted countdown would have timed out.
    At(40);
    EXPECT_EQ(c().countdown.remainTime, Tenths::FromTenths(122));
    EXPECT_TRUE(game.Showing(DialogType::Continue));
    EXPECT_FALSE(game.Dialog<ContinueDialog>(DialogType::Continue).timeUp)
        << "a wrong answer, not a time-out";
}

// Clock readings are device local time; the stored stamp and the time away are truncated to seconds.
TEST_F(Countdown, TimeInTheBackgroundIsTakenOffInWholeSeconds) {
    At(10.0 + 1e-3);
    ASSERT_EQ(c().countdown.remainTime, Tenths::Seconds(20));
    // The real absence is 113.3 - 100.6 = 12.7 s, yet 13 s are charged because the stored stamp
    // lost its fraction: 113.3 - 100 = 13.3, cut to 13. From 20 s that leaves 7.
    game.clock->Set(100.6);
    game.driver.Pause();
    game.clock->Set(113.3);
    game.driver.Resume();
    EXPECT_EQ(c().countdown.remainTime, Tenths::Seconds(7)) << "100 stored, 13.3 s away counts 13";
    EXPECT_EQ(c().countdown.timerText->text(), "20") << "redrawn at the next tick";
    // Ten ticks after the return take the 7 s to 6.
    At(11.0 + 1e-3);
    EXPECT_EQ(c().countdown.timerText->text(), "6");
}

TEST_F(Countdown, ReturningAfterLongerThanTheTimeLeftTimesOutAtTheNextTick) {
    At(25.0 + 1e-3);
    game.driver.Pause();
    // About 2.5 billion seconds, or 25 billion tenths, against 5 s left on the countdown.
    game.driver.MoveClock(3600.0 * 24 * 365 * 80);  // far longer than any int of tenths would hold
    game.driver.Resume();
    EXPECT_EQ(c().countdown.remainTime, Tenths()) << "never more than was left";
    // Returning only sets the time to zero. The time-out is raised by the next tick, a tenth of a
    // second later, and the offer follows 1 s after that tick.
    At(25.1 + 1e-3);
    EXPECT_EQ(c().countdown.remainTime, Tenths());
    EXPECT_EQ(c().countdown.timerText->text(), "0");
    EXPECT_TRUE(c().isAnswerSelected);
    At(26.1 + 1e-3);
    EXPECT_TRUE(game.Showing(DialogType::Continue));
}

TEST_F(Countdown, AClockSetBackInTheBackgroundGivesNoTime) {
    At(10.0 + 1e-3);
    game.driver.Pause();
    // An hour back makes the time away negative; taken off as it stands, it would add an hour to
    // the countdown.
    game.driver.MoveClock(-3600);
    game.driver.Resume();
    EXPECT_EQ(c().countdown.remainTime, Tenths::Seconds(20));
    At(11.0 + 1e-3);
    EXPECT_EQ(c().countdown.timerText->text(), "19");
}

TEST(CountdownPause, TimeInTheBackgroundWhileTheQuestionLoadsCostsNothing) {
    PlayHarness game;
    game.Open();
    game.ClickRung(1);
    // The question opens 0.5 s after the rung is pressed and needs 3.4 s to reach answering. This
    // stops 1.0 s into that, and the 2.4 s below are the rest.
    game.Advance(0.5 + 1.0);
    game.driver.Pause();
    game.driver.MoveClock(12);
    game.driver.Resume();
    game.Advance(2.4 + 1e-6);
    ASSERT_TRUE(game.game().interactable);
    // Charging the 12 s away would show 18 here.
    EXPECT_EQ(game.game().countdown.remainTime, Tenths::Seconds(30));
    game.Advance(0.1);
    EXPECT_EQ(game.game().countdown.remainTime, Tenths::FromTenths(299));
}

TEST(TenthsArithmetic, WholeSecondsTenthsAndSaturation) {
    // The fraction beyond a tenth is cut, not rounded: 13.39 s gives 133.
    EXPECT_EQ(Tenths::FromSeconds(13.39).tenths(), 133);
    EXPECT_EQ(Tenths::FromSeconds(-0.5).tenths(), -5);
    EXPECT_EQ(Tenths::FromTenths(-5).ToString(), "-0.5");
    EXPECT_EQ(Tenths::FromTenths(305).ToString(), "30.5");
    EXPECT_EQ(Tenths::Seconds(7).ToString(), "7");
    // Far below what the type can hold, so the conversion stops at its lowest value; subtracting
    // more must leave it there.
    Tenths low = Tenths::FromSeconds(-1e300);
    EXPECT_EQ(low - Tenths::Seconds(1000), low) << "saturates instead of wrapping";
    // Not-a-number becomes zero instead of an unpredictable integer.
    EXPECT_EQ(Tenths::FromSeconds(std::nan("")), Tenths());
}

}  // namespace
}  // namespace quiz
