// The continue offer: when it comes, what paying does to the question, and when it no longer comes.
#include <gtest/gtest.h>

#include "economy/shop_dialog.h"
#include "game/continue_dialog.h"
#include "game/tenths.h"
#include "review/review_list.h"
#include "support/play_harness.h"
#include "ui/dialog_state.h"

namespace quiz {
namespace {

using support::PlayHarness;

// Each test starts on the first question with the answers open and the countdown just begun, with
// 10 rubies in the wallet unless it sets another balance. The fixture drives the real screen
// through the harness, so a test only presses buttons and moves time.
struct Continue : ::testing::Test {
    Continue() {
        game.Open();
        game.ToAnswering();
    }
    // A wrong answer, then whatever follows it once the judging and the offer's delay have passed.
    void AnswerWrong(int nth = 0) {
        // nth picks among the wrong answers. A second wrong answer in the same question needs
        // another nth, because the first one has already slid off the screen.
        game.Answer(game.WrongIndex(nth));
        // Judging comes 1.0 s after the answer and the offer 1.0 s after that; the last 0.3 s
        // gives the dialog time to appear. A test that goes on from here has 2.3 s already spent
        // since the answer.
        game.Advance(1.0 + 1.0 + 0.3);
    }
    void Pay() {
        // This presses yes and waits for the screen to come to rest. It does not check the price,
        // so callers compare the balance themselves: one continue takes 2 rubies.
        game.Click("yesButton");
        game.Settle();
    }
    GameController& c() { return game.game(); }
    PlayHarness game;
};

// The offer depends on how many answers were on screen when the wrong one was given. The count
// runs 4, 3, 2 across the two paid continues, and at 2 the offer no longer comes.
TEST_F(Continue, TwoContinuesAfterWrongAnswersThenTheThirdWrongAnswerShowsTheSolution) {
    ASSERT_EQ(PlayHarness::Rubies(), 10);
    AnswerWrong(0);
    ASSERT_TRUE(game.Showing(DialogType::Continue));
    Pay();
    EXPECT_EQ(PlayHarness::Rubies(), 8);
    EXPECT_EQ(c().remainAnswerCount, 3);
    AnswerWrong(1);
    ASSERT_TRUE(game.Showing(DialogType::Continue)) << "three answers were on screen";
    Pay();
    EXPECT_EQ(c().remainAnswerCount, 2);
    AnswerWrong(2);
    EXPECT_FALSE(game.Showing(DialogType::Continue)) << "two answers were on screen";
    // Two continues at 2 rubies each leave 10 - 4 = 6; the third wrong answer costs nothing.
    EXPECT_EQ(PlayHarness::Rubies(), 6);
    // The solution: the right answer flashes, and 3 s after the judging the result opens.
    game.Advance(4.0 - 2.3 - 1e-3);
    // AnswerWrong used 2.3 s, so this moment is 3.999 s after the answer. The next 2 ms cross the
    // 4.0 s mark, which pins the opening of the result from both sides.
    EXPECT_FALSE(game.Showing(DialogType::EndGame));
    game.Advance(2e-3);
    EXPECT_TRUE(game.Showing(DialogType::EndGame));
}

TEST_F(Continue, TheReportButtonLiesInsideThePanelsFrameClearOfEveryOtherWidget) {
    AnswerWrong();
    ASSERT_TRUE(game.Showing(DialogType::Continue));
    game.Advance(1.0);  // fully open
    engine::Node* panel = game.Find("Continue/Panel");
    engine::Node* report = game.Find("Continue/Panel/reportButton");
    ASSERT_TRUE(panel != nullptr && report != nullptr);
    engine::Rect inside = panel->ScreenRect();
    constexpr float kFrame = 40;  // the panel's rim and the gold line inside it
    // The rectangle loses 40 on every side, so its position moves by 40 while its width and height
    // shrink by 80.
    inside = {inside.x + kFrame, inside.y + kFrame, inside.w - 2 * kFrame, inside.h - 2 * kFrame};
    engine::Rect button = report->ScreenRect();
    // The intersection equals the button only when the button lies wholly inside, so one
    // comparison covers all four edges.
    EXPECT_EQ(button.Intersect(inside), button) << "the button reaches over the frame";
    for (const auto& child : panel->children()) {
        if (child.get() == report || !child->activeInHierarchy()) continue;
        // A zero area also passes for widgets that merely touch the button's edge. Only the
        // panel's direct, visible children are compared; hidden ones take no place on screen.
        EXPECT_EQ(button.Intersect(child->ScreenRect()).w * button.Intersect(child->ScreenRect()).h, 0)
            << "the button covers " << child->name();
    }
}

TEST_F(Continue, AfterFiftyFiftyAWrongAnswerGoesStraightToTheSolution) {
    // Only the count is changed and all four buttons stay visible, which shows that the count
    // alone decides whether an offer is made.
    c().remainAnswerCount = 2;  // as the fifty-fifty lifeline leaves it
    AnswerWrong();
    EXPECT_FALSE(game.Showing(DialogType::Continue));
    EXPECT_EQ(PlayHarness::Rubies(), 10);
    // With the 2.3 s of AnswerWrong this is 4.1 s after the answer, just past the opening of the
    // result at 4.0 s.
    game.Advance(1.8);
    EXPECT_TRUE(game.Showing(DialogType::EndGame));
}

TEST_F(Continue, PayingSlidesTheWrongAnswerAwayAndRestartsTheCountdownAtTheFullTime) {
    // Spending 12 s first makes a restart at 30 distinguishable from a countdown that merely
    // resumes at 18.
    game.Advance(12.0);
    int wrong = game.WrongIndex();
    AnswerWrong();
    game.Click("yesButton");
    // Read before Settle: the time is restored by the press itself, not when the dialog has
    // finished closing.
    EXPECT_EQ(c().countdown.remainTime, Tenths::Seconds(30));
    game.Settle();
    auto* button = c().answerButtons[static_cast<std::size_t>(wrong)];
    EXPECT_TRUE(c().interactable);
    EXPECT_FALSE(button->activeSelf()) << "slid out of the screen and hidden";
    EXPECT_FLOAT_EQ(button->localX(), 1080);
    for (int i = 0; i < 4; ++i) {
        if (i != wrong) {
            EXPECT_TRUE(game.Button("answerButtons" + std::to_string(i)).IsInteractableNow()) << i;
        }
    }
    EXPECT_FALSE(game.Button("support5050").interactable()) << "fewer than four answers left";
    EXPECT_EQ(game.sounds.back(), "music:unmute");
    // The next question brings every answer back to its place, and fifty-fifty with it.
    game.Answer(game.RightIndex());
    // The ladder takes over 3.5 s after a right answer; ToAnswering then opens the next question
    // from it.
    game.Advance(3.5 + 1e-6);
    game.ToAnswering();
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FLOAT_EQ(button->localX(), 0);
    EXPECT_TRUE(game.Button("support5050").interactable());
}

// What leaves the screen follows from why the offer was made, not from the time left on the countdown.
TEST(ContinueAfterAWrongAnswer, TheWrongAnswerLeavesWhateverTimeWasLeft) {
    enum class When { WithTwelveSecondsLeft, InTheLastTenth, AfterTimeInTheBackground };
    for (When when : {When::WithTwelveSecondsLeft, When::InTheLastTenth, When::AfterTimeInTheBackground}) {
        SCOPED_TRACE(static_cast<int>(when));
        PlayHarness game;
        game.Open();
        game.ToAnswering();
        // In the last-tenth case 0.1 s is left, and the one tick that still follows an answer
        // brings it to zero. The offer then shows the same remaining time as a real time-out,
        // though a wrong answer caused it.
        game.Advance(when == When::InTheLastTenth ? 29.9 + 1e-3 : 18.0);
        int wrong = game.WrongIndex();
        game.Answer(wrong);
        game.Advance(1.0 + 1.0 + 0.3);
        ASSERT_TRUE(game.Showing(DialogType::Continue));
        if (when == When::AfterTimeInTheBackground) {
            game.driver.Pause();
            // 40 s away is far more than the 12 s left, so the remaining time is no guide here
            // either.
            game.driver.MoveClock(40);
            game.driver.Resume();
        }
        game.Click("yesButton");
        game.Settle();
        EXPECT_EQ(game.Find("answerButtons" + std::to_string(wrong)), nullptr) << "slid out and hidden";
        EXPECT_EQ(game.game().remainAnswerCount, 3);
    }
}

TEST_F(Continue, TheWrongAnswerCannotBeChosenAgainWhileItSlidesAway) {
    int wrong = game.WrongIndex();
    AnswerWrong();
    game.Click("yesButton");
    // Settle would wait until the slide has ended and the button is hidden. A tenth of a second
    // catches it while it is still moving and could still be pressed.
    game.Advance(0.1);
    EXPECT_FALSE(game.Button("answerButtons" + std::to_string(wrong)).interactable());
}

TEST_F(Continue, AContinueAfterATimeOutHidesNothingAndOffersAgainAtTheNextTimeOut) {
    // The whole 30 s run out, the offer comes 1 s after the time-out, and 0.3 s lets it appear.
    game.Advance(30.0 + 1.0 + 0.3);
    ASSERT_TRUE(game.Showing(DialogType::Continue));
    game.Click("yesButton");
    EXPECT_EQ(c().countdown.remainTime, Tenths::Seconds(30));
    game.Settle();
    for (auto* button : c().answerButtons) EXPECT_TRUE(button->activeSelf());
    // The count drops from 4 to 3 although all four answers stay visible, so after a time-out the
    // count and the visible buttons differ.
    EXPECT_EQ(c().remainAnswerCount, 3);
    game.Advance(30.0 + 1.0 + 0.3);
    EXPECT_TRUE(game.Showing(DialogType::Continue));
    // 8 and not 6: the second offer has only opened and has not been paid.
    EXPECT_EQ(PlayHarness::Rubies(), 8);
}

TEST_F(Continue, WithOneRubyYesDebitsNothingAndOpensTheShopOnItsRubyPageOverTheOffer) {
    // Currency 1 is rubies and 0 is coins. One ruby is one short of the price.
    CurrencyController::SetBalance(1, 1);
    AnswerWrong();
    game.Click("yesButton");
    game.Settle();
    EXPECT_EQ(PlayHarness::Rubies(), 1);
    ASSERT_TRUE(game.Showing(DialogType::Shop));
    EXPECT_EQ(game.Dialog<ShopDialog>(DialogType::Shop).snapScroll->index(), ShopDialog::RUBY_PAGE);
    // The shop lies over the offer without closing it, so the offer shows again once the shop is
    // closed and the player can still decide.
    EXPECT_TRUE(IsOpen(game.Dialog<ContinueDialog>(DialogType::Continue)));
    EXPECT_FALSE(c().interactable);
    game.Dialog<ShopDialog>(DialogType::Shop).OnCloseClick();
    game.Settle();
    EXPECT_TRUE(game.Showing(DialogType::Continue));
}

// A video watched to its end from the offer continues for free; closed early it pays nothing and the
// offer stays.
TEST_F(Continue, AWatchedVideoContinuesForFreeAndOneClosedEarlyDoesNot) {
    // With no rubies at all, the video is the one way to continue from this offer.
    CurrencyController::SetBalance(1, 0);
    AnswerWrong();
    ASSERT_TRUE(game.Click("continueVideoButton"));
    game.Advance(2);
    ASSERT_TRUE(game.Click("videoCloseButton"));
    game.Settle();
    EXPECT_TRUE(game.Showing(DialogType::Continue));
    ASSERT_TRUE(game.Click("continueVideoButton"));
    // 5.2 s is enough for the video to count as watched, where the 2 s above was not.
    game.Advance(5.2);
    game.Settle();
    EXPECT_FALSE(game.dialogs->IsDialogShowing());
    // The video continues the game directly: no rubies are credited and then spent.
    EXPECT_EQ(PlayHarness::Rubies(), 0);
    EXPECT_EQ(c().remainAnswerCount, 3);
}

TEST_F(Continue, WithExactlyTwoRubiesYesContinuesAndLeavesNone) {
    // The balance equals the price, which checks that an equal balance is enough.
    CurrencyController::SetBalance(1, 2);
    AnswerWrong();
    game.Click("yesButton");
    game.Click("yesButton");  // a second press while it closes pays nothing more
    game.Settle();
    EXPECT_EQ(PlayHarness::Rubies(), 0);
    EXPECT_FALSE(game.dialogs->IsDialogShowing());
    EXPECT_EQ(c().remainAnswerCount, 3);
}

TEST_F(Continue, TheReviewListKeepsOneEntryForAQuestionAnsweredWrongTwiceAroundAContinue) {
    AnswerWrong(0);
    Pay();
    AnswerWrong(1);
    // The entry holds the later of the two wrong answers, so the second replaces the first.
    // Answers are stored counted from 1, hence the + 1 on the button index.
    std::string expected =
        "{\"listQuestions\":[{\"num\":1,\"index\":" + std::to_string(c().question.questionIndex) +
        ",\"yourAnswer\":" + std::to_string(game.WrongIndex(1) + 1) + "}]}";
    EXPECT_EQ(ReviewList::Load(1).ToJson(), expected);
}

}  // namespace
}  // namespace quiz
