// One question from the ladder to the judging: the delays of the hand-over and the reveal, the typing,
// the guards on clicks and on the back key, and the events raised on the way.
#include <gtest/gtest.h>

#include "game/leave_game_dialog.h"
#include "support/play_harness.h"

namespace quiz {
namespace {

using support::PlayHarness;

// Times are absolute, counted from the moment the question screen opens, and each change is
// sampled a microsecond before and after it is due. That way a delay that is too short fails as
// surely as one that is too long.
TEST(GameFlow, TheQuestionIsTypedWordByWordAndTheAnswersAppearOneByOneUntilTheyTakeClicksAt3_4) {
    PlayHarness game;
    game.Open();
    game.WaitForRung(1);
    double clicked = game.now();
    game.ClickRung(1);
    // The hand-over takes half a second from the click, so time 0 of the reveal is clicked + 0.5.
    double start = clicked + 0.5;
    // Advances by the difference from the current clock, so rounding does not add up over the
    // steps. The times passed in must not go backwards.
    auto at = [&](double t) { game.Advance(start + t - game.now()); };
    at(-1e-6);
    EXPECT_FALSE(game.game().mainScreen->activeSelf()) << "the hand-over takes half a second";
    at(1e-6);
    ASSERT_TRUE(game.game().mainScreen->activeSelf());

    // Ten words: the first at once, one more every 0.06 s, the tenth at 0.54 s.
    const std::string full = game.game().question.question;
    // Nine spaces make ten words. The times below hold only for a question of that length.
    ASSERT_EQ(std::count(full.begin(), full.end(), ' '), 9);
    // Cuts the text before its n-th space. For "Rung 1 ..." and n = 2 the search finds the space
    // at 4, then the one at 6, and returns "Rung 1".
    auto words = [&](int n) {
        std::size_t end = 0;
        for (int i = 0; i < n; ++i) end = full.find(' ', end + 1);
        return full.substr(0, end);
    };
    EXPECT_EQ(game.TextOf("questionText"), "Rung");
    at(0.06 + 1e-6);
    EXPECT_EQ(game.TextOf("questionText"), "Rung 1");
    // 0.54 is nine steps of 0.06, so just before it only nine words may be there.
    at(0.54 - 1e-6);
    EXPECT_EQ(game.TextOf("questionText"), words(9));
    at(0.54 + 1e-6);
    EXPECT_EQ(game.TextOf("questionText"), full);

    // The answers come 0.6 s apart, and 2.8 + 0.6 gives the 3.4 at which they take clicks.
    const double shows[] = {1.0, 1.6, 2.2, 2.8};
    for (int i = 0; i < 4; ++i) {
        std::string name = "answerButtons" + std::to_string(i);
        at(shows[i] - 1e-6);
        EXPECT_EQ(game.Find(name), nullptr) << name << " hidden until " << shows[i];
        at(shows[i] + 1e-6);
        EXPECT_NE(game.Find(name), nullptr) << name << " shown at " << shows[i];
    }
    at(3.4 - 1e-6);
    // The last answer has been visible since 2.8, so this separates being shown from being
    // clickable.
    EXPECT_FALSE(game.Button("answerButtons3").interactable());
    EXPECT_FALSE(game.game().interactable);
    game.Answer(game.RightIndex());
    EXPECT_FALSE(game.game().isAnswerSelected) << "a click during the reveal is ignored";
    at(3.4 + 1e-6);
    EXPECT_TRUE(game.Button("answerButtons3").interactable());
    EXPECT_TRUE(game.game().interactable);
}

// The second click falls inside the half second of the hand-over that the first one started.
TEST(GameFlow, RepeatedRungClicksStartTheQuestionOnceAndEachPlaysItsSound) {
    PlayHarness game;
    game.Open();
    game.sounds.clear();
    game.ClickRung(1);
    game.Advance(0.2);
    game.ClickRung(1);
    EXPECT_EQ(std::count(game.sounds.begin(), game.sounds.end(), "Default"), 2);
    // 0.2 + 0.3 is half a second after the first click. Had the second click restarted the delay,
    // the event would not be there yet.
    game.Advance(0.3 + 1e-6);
    EXPECT_EQ(game.analytics->Count("Question_English"), 1);
    // A hand-over of the second click's own would end 0.7 s after the first click. Waiting past
    // that shows there is none.
    game.Advance(1.0);
    EXPECT_EQ(game.analytics->Count("Question_English"), 1);
}

TEST(GameFlow, WithTheAutomaticHandOverTheQuestionOpens2_3SecondsAfterTheLadder) {
    auto data = support::TestScreenData();
    data.autoLoadNextQuestion = true;
    PlayHarness game(support::Fixture::TenWordQuestions(), data);
    game.Open();
    game.Advance(2.3 - 1e-6);
    EXPECT_FALSE(game.game().mainScreen->activeSelf());
    game.Advance(2e-6);
    EXPECT_TRUE(game.game().mainScreen->activeSelf());
    // A right answer brings the ladder back, and it hands over by itself again.
    game.Advance(3.4);
    game.AnswerRight();
    EXPECT_EQ(game.game().currentQuestion, 2);
    EXPECT_TRUE(game.game().ladder.listQuestionScreen->activeSelf());
    // The 2.3 s run from where AnswerRight leaves the clock, with the ladder just back on the
    // screen.
    game.Advance(2.3 + 1e-6);
    EXPECT_TRUE(game.game().mainScreen->activeSelf());
}

TEST(GameFlow, AnAnswerStopsTheCountdownAndIsJudgedOneSecondLaterOnce) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    game.sounds.clear();
    // The wrong answer goes first and the right one second, so a second click that counted would
    // change the sprite, the sound and the event checked below.
    int wrong = game.WrongIndex();
    game.Answer(wrong);
    game.Answer(game.RightIndex());  // a second click on the same question is ignored
    EXPECT_EQ(game.Find("answerButtons" + std::to_string(wrong))->Get<engine::Image>()->sprite(),
              "play_answer_chosen");
    // Comparing the whole list also proves that the ignored click made no sound.
    EXPECT_EQ(game.sounds, std::vector<std::string>{"Button2"});
    game.Advance(1.0 - 1e-6);
    EXPECT_EQ(game.Find("answerButtons" + std::to_string(wrong))->Get<engine::Image>()->sprite(),
              "play_answer_chosen");
    game.Advance(2e-6);
    EXPECT_EQ(game.Find("answerButtons" + std::to_string(wrong))->Get<engine::Image>()->sprite(),
              "play_answer_wrong");
    // The order matters too: the music is muted before the verdict is heard.
    EXPECT_EQ(game.sounds, (std::vector<std::string>{"Button2", "music:mute", "WrongAnswer"}));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(game.Button("answerButtons" + std::to_string(i)).interactable());
    ASSERT_EQ(game.analytics->Count("Wrong_Answers_English"), 1);
    // The reference is to the last event raised, so nothing may be reported after the wrong
    // answer.
    auto& event = game.analytics->events.back();
    std::string name = std::to_string(game.game().question.questionNum) + "-" +
                       std::to_string(game.game().question.questionIndex);
    EXPECT_EQ(std::get<std::string>(event.params.at(0).second), name);
}

TEST(GameFlow, ARightAnswerFlashesForTwoAndAHalfSecondsThenTheLadderShowsTheNextRung) {
    PlayHarness game;
    game.Open();
    game.ToAnswering();
    int right = game.RightIndex();
    // Read before the answer, because the check below is on the increase by one.
    int rightAnswers = Prefs::NumRightAnswers();
    game.Answer(right);
    game.Advance(1.0 + 1e-6);
    auto* image = game.Find("answerButtons" + std::to_string(right))->Get<engine::Image>();
    EXPECT_EQ(image->sprite(), "play_answer_right");
    EXPECT_EQ(Prefs::NumRightAnswers(), rightAnswers + 1);
    EXPECT_EQ(Prefs::NumCorrectAnswers(), 1);
    game.Advance(0.5 + 0.5);  // a flash at its lowest
    EXPECT_NEAR(image->color().a, 0.7f, 0.01f);
    // The steps add up to 3.5 s less a microsecond after the click: one second until the judging
    // and 2.5 s of flashing. The next step crosses that limit.
    game.Advance(1.5 - 2e-6);
    EXPECT_EQ(game.game().currentQuestion, 1);
    game.Advance(2e-6);
    EXPECT_EQ(game.game().currentQuestion, 2);
    EXPECT_TRUE(game.game().ladder.listQuestionScreen->activeSelf());
    EXPECT_TRUE(game.game().interactable);
    // Stops the test here if nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(game.profile.boards->reports.empty());
    EXPECT_EQ(game.profile.boards->reports.back().score, rightAnswers + 1) << "the right answers' board";
}

TEST(GameFlow, TheBackKeyOpensTheLeaveDialogOnTheLadderAndWhileAnsweringButNotDuringTheReveal) {
    PlayHarness game;
    game.Open();
    game.ClimbTo(3);
    game.Back();
    ASSERT_TRUE(game.Showing(DialogType::LeaveGame));
    EXPECT_EQ(game.Dialog<LeaveGameDialog>(DialogType::LeaveGame).coinToReceive, 20) << "the coins of rung 2";
    game.Click("closeButton");
    game.Settle();
    EXPECT_FALSE(game.dialogs->IsDialogShowing());

    game.ClickRung(3);
    // Two seconds into the reveal, which lasts 3.4 s. The further 1.4 s below reach its end.
    game.Advance(0.5 + 2.0);
    game.Back();
    EXPECT_FALSE(game.dialogs->IsDialogShowing()) << "ignored while the question loads";
    game.Advance(1.4 + 1e-6);
    game.Back();
    EXPECT_TRUE(game.Showing(DialogType::LeaveGame));
}

TEST(GameFlow, TheWalkAwayLineOnTheLadderOpensTheLeaveDialog) {
    PlayHarness game;
    game.Open();
    game.ClimbTo(3);
    game.sounds.clear();
    game.Click("quitLine");
    ASSERT_TRUE(game.Showing(DialogType::LeaveGame));
    EXPECT_EQ(game.Dialog<LeaveGameDialog>(DialogType::LeaveGame).coinToReceive, 20) << "the coins it shows";
    EXPECT_EQ(game.TextOf("quitCoinText"), "20");
    EXPECT_EQ(game.sounds, std::vector<std::string>{"Button2"});
}

TEST(GameFlow, GameStartAndEachQuestionAreCountedAndReported) {
    PlayHarness game;
    game.Open();
    EXPECT_EQ(Prefs::NumGames(), 1);
    ASSERT_EQ(game.analytics->Count("New_Game"), 1);
    // The start of the game has to be the very first event, ahead of the first question's.
    EXPECT_EQ(std::get<std::string>(game.analytics->events.front().params.at(0).second), "English");
    game.ClimbTo(3);
    // Climbing to rung 3 asks the questions of rungs 1 and 2. The third is not opened until its
    // rung is clicked.
    EXPECT_EQ(Prefs::NumQuestions(), 2);
    int n = 0;
    for (auto& event : game.analytics->events) {
        if (event.name != "Question_English") continue;
        // The parameter is a running number, so the events must carry 1, 2 and so on in the order
        // they were raised.
        EXPECT_EQ(std::get<std::int64_t>(event.params.at(0).second), ++n);
    }
    EXPECT_EQ(n, 2);
}

// The controller trusts its widgets because the screen is checked once, when it is built.
TEST(PlayScreenWidgets, TheBuiltScreenLacksNoneAndABareControllerNamesEachMissingOne) {
    PlayHarness game;
    game.Open();
    EXPECT_EQ(game.game().MissingWidgets(), std::vector<std::string>{});
    // Checked before the bare controller exists, because that one writes its errors to the same
    // log.
    EXPECT_TRUE(game.profile.log->Errors().empty());

    engine::Node& bare = game.engine.root().AddChild("bare");
    bare.SetActive(false);  // never started: it has nothing to drive
    auto& controller = bare.Add<GameController>();
    EXPECT_FALSE(controller.CheckWidgets());
    // A sample with single texts as well as members of the rung and answer rows, so the indexed
    // names are covered too.
    for (const char* name :
         {"play screen: missing widget questionText", "play screen: missing widget timerText",
          "play screen: missing widget rung7", "play screen: missing widget answerButtons2",
          "play screen: missing widget quitCoinText"}) {
        EXPECT_TRUE(game.profile.log->Contains(name)) << name;
    }
}

}  // namespace
}  // namespace quiz
