// The lifelines on the play screen: fifty-fifty, the audience's vote, a new question and an expert, each
// once per game; when they are refused; and what they leave on the answers.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>

#include "experts/choose_expert_dialog.h"
#include "experts/expert_answer_dialog.h"
#include "experts/expert_manager.h"
#include "game/ask_audience_dialog.h"
#include "platform/desktop/json_localization.h"
#include "records/user_level.h"
#include "support/play_harness.h"
#include "ui/phrases.h"

namespace quiz {
namespace {

using support::PlayHarness;

// Read from the data directory of the build, so the tests use the phrases players see and notice
// when a phrase goes missing.
std::string ShippedEnglish() {
    std::ifstream file(std::string(QL_TEST_DATA_DIR) + "/i18n/English.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The play screen with the shipped English phrases (the experts' sentences among them).
struct Lifeline : ::testing::Test {
    // The order counts. The phrases go into the resources first, the localization is then built on
    // them, and only after that does the screen open. The harness is a member, so it is complete
    // before this body runs and the service set here replaces the one in place.
    explicit Lifeline(const std::string& english = ShippedEnglish()) {
        game.profile.resources->files["i18n/English.json"] = english;
        platform::Services().localization = std::make_shared<platform::desktop::JsonLocalization>("English");
        game.Open();
    }
    GameController& c() { return game.game(); }
    // Gives the indexes in ascending order, so the result can be compared directly with a list
    // such as 0, 1, 2, 3. An answer that is still sliding out counts as active.
    std::vector<int> ActiveAnswers() {
        std::vector<int> active;
        for (int i = 0; i < 4; ++i) {
            if (c().answerButtons[static_cast<std::size_t>(i)]->activeSelf()) active.push_back(i);
        }
        return active;
    }
    int Count(std::string_view sound) const {
        return static_cast<int>(std::count(game.sounds.begin(), game.sounds.end(), sound));
    }
    // Reads the button, the part the player sees, and not the controller's own flag.
    bool Spent(const char* support) { return !game.Button(support).interactable(); }
    AskAudienceDialog& Audience() { return game.Dialog<AskAudienceDialog>(DialogType::AskAudience); }
    // Keeps three states apart: "-" for a column that is not shown, an empty text for one still
    // waiting for the vote, and a share such as "40%".
    std::array<std::string, 4> Scores() {
        std::array<std::string, 4> out;
        for (int i = 0; i < 4; ++i) {
            engine::Node* column = Audience().columns->children()[static_cast<std::size_t>(i)].get();
            out[static_cast<std::size_t>(i)] =
                column->activeSelf() ? column->Find("Image/Score")->Get<engine::Text>()->text() : "-";
        }
        return out;
    }
    // std::stoi stops at the percent sign, so "40%" adds 40. It throws on an empty text, so call
    // this only once the vote is in.
    static int Sum(const std::array<std::string, 4>& scores) {
        int sum = 0;
        for (const std::string& s : scores) {
            if (s != "-") sum += std::stoi(s);
        }
        return sum;
    }
    PlayHarness game;
};

// --- fifty-fifty ---

class FiftyFifty : public Lifeline, public ::testing::WithParamInterface<int> {};

// Runs once for each place of the right answer, with several games in each run, because which
// wrong answer stays is left to chance.
TEST_P(FiftyFifty, TakesExactlyTwoWrongAnswersAwayAndNeverTheRightOne) {
    int right = GetParam();
    std::set<std::vector<int>> kept;
    for (int round = 0; round < 8; ++round) {
        if (round > 0) c().StartNewGame();
        game.ToAnswering();
        // correctAnswer counts from 1 while the buttons count from 0. It is overwritten before the
        // press, so the draw already works with the chosen place.
        c().question.correctAnswer = right + 1;
        ASSERT_TRUE(game.Click("support5050"));
        EXPECT_EQ(c().remainAnswerCount, 2) << "at once";
        EXPECT_EQ(c().lifelines.GetAnswerIndexes().size(), 2u)
            << "the answers on their way out no longer count";
        // Taken while the removed answers are still moving and compared again after the slide, so
        // the choice must be final from the moment of the press.
        std::vector<int> left = c().lifelines.GetAnswerIndexes();
        for (int i : {0, 1, 2, 3}) {
            // An index missing from the list belongs to an answer on its way out. It is still
            // visible but must no longer take a click.
            if (std::find(left.begin(), left.end(), i) == left.end()) {
                EXPECT_FALSE(game.Button("answerButtons" + std::to_string(i)).interactable())
                    << "sliding out";
            }
        }
        // The slide lasts 0.3 s. Only after it are the two buttons inactive.
        game.Advance(0.3 + 1e-3);
        std::vector<int> active = ActiveAnswers();
        ASSERT_EQ(active.size(), 2u);
        EXPECT_NE(std::find(active.begin(), active.end(), right), active.end());
        EXPECT_EQ(active, c().lifelines.GetAnswerIndexes());
        // Collects the pairs of all rounds. A set that ends with one pair would mean that the same
        // wrong answer stays every time.
        kept.insert(active);
        EXPECT_TRUE(c().used5050);
        EXPECT_TRUE(Spent("support5050"));
        EXPECT_FLOAT_EQ(c().support5050->Find("Image")->Get<engine::Image>()->color().a, 0.5f);
        // A second press, or a call past the spent button, changes nothing.
        c().lifelines.On5050Click();
        game.Click("support5050");
        EXPECT_EQ(ActiveAnswers(), active);
        // The sounds are not cleared between rounds, so the third round, with round = 2, expects
        // three of them in total.
        EXPECT_EQ(Count("Remove2Answer"), round + 1);
    }
    EXPECT_GT(kept.size(), 1u) << "the wrong answer that stays is drawn";
}

// Names the cases A to D after the right answer. Index 2 becomes 'A' + 2, which is C.
INSTANTIATE_TEST_SUITE_P(EveryRightAnswer, FiftyFifty, ::testing::Values(0, 1, 2, 3), [](const auto& info) {
    return std::string(1, static_cast<char>('A' + info.param));
});

// --- when a lifeline is refused ---

enum class Moment { Loading, Judging, TimedOut };
// The support is the name of the button in the scene and also the second half of the test's name,
// so it may hold only characters allowed there.
struct RefusedCase {
    Moment moment;
    const char* support;
};

class Refused : public Lifeline, public ::testing::WithParamInterface<RefusedCase> {};

// The moment serves as an index into the names, so their order must stay that of the enum: Judging
// is 1 and picks the second.
std::string RefusedName(const ::testing::TestParamInfo<RefusedCase>& info) {
    static constexpr std::array<const char*, 3> kMoments = {"Loading", "Judging", "TimedOut"};
    return std::string(kMoments[static_cast<std::size_t>(info.param.moment)]) + "_" + info.param.support;
}

// Brings the game to one of three moments that take no action, presses one lifeline and checks
// that nothing was spent, opened or changed.
TEST_P(Refused, APressWhileTheQuestionTakesNoActionIsIgnored) {
    auto [moment, support] = GetParam();
    switch (moment) {
        case Moment::Loading:
            game.ClickRung(1);
            // Two seconds into the reveal, which has 1.4 s to go.
            game.Advance(0.5 + 2.0);
            break;
        case Moment::Judging:
            game.ToAnswering();
            game.Answer(game.RightIndex());
            // Halfway through the second between the click and its judging.
            game.Advance(0.5);
            break;
        case Moment::TimedOut:
            game.ToAnswering();
            // The full 30 s and a little more, so the time is certainly over.
            game.Advance(30.0 + 0.5);
            break;
    }
    // At each of the three moments the question is typed in full, so any later change of the text
    // would come from the lifeline.
    std::string question = game.TextOf("questionText");
    std::size_t sounds = game.sounds.size();
    // The press has to reach the button. Without this, a wrong name would pass for a refusal.
    ASSERT_TRUE(game.Click(support));
    // Longer than the half second after which a new question would arrive, so a change that was
    // merely late is caught too.
    game.Advance(0.6);
    EXPECT_FALSE(Spent(support)) << "still there for later";
    EXPECT_FALSE(game.Showing(DialogType::AskAudience));
    EXPECT_FALSE(game.Showing(DialogType::ChooseExpert));
    EXPECT_EQ(c().remainAnswerCount, 4);
    EXPECT_EQ(game.TextOf("questionText"), question);
    // Only sounds made since the press are looked at, and only those of lifelines, because the
    // judging may play sounds of its own meanwhile.
    for (std::size_t i = sounds; i < game.sounds.size(); ++i) {
        EXPECT_NE(game.sounds[i], "Remove2Answer");
        EXPECT_NE(game.sounds[i], "AskAudience");
        EXPECT_NE(game.sounds[i], "ChangeQuestion");
    }
}

// Three moments with four lifelines each give twelve cases.
INSTANTIATE_TEST_SUITE_P(
    EveryLifeline, Refused,
    ::testing::Values(
        RefusedCase{Moment::Loading, "support5050"}, RefusedCase{Moment::Loading, "supportAudience"},
        RefusedCase{Moment::Loading, "supportNewQuestion"}, RefusedCase{Moment::Loading, "supportExpert"},
        RefusedCase{Moment::Judging, "support5050"}, RefusedCase{Moment::Judging, "supportAudience"},
        RefusedCase{Moment::Judging, "supportNewQuestion"}, RefusedCase{Moment::Judging, "supportExpert"},
        RefusedCase{Moment::TimedOut, "support5050"}, RefusedCase{Moment::TimedOut, "supportAudience"},
        RefusedCase{Moment::TimedOut, "supportNewQuestion"}, RefusedCase{Moment::TimedOut, "supportExpert"}),
    RefusedName);

class UsedOnce : public Lifeline, public ::testing::WithParamInterface<const char*> {};

// Uses the lifeline properly once, lets everything it started come to an end, then presses again
// and compares with the state just before that.
TEST_P(UsedOnce, ASecondPressOnASpentLifelineDoesNothing) {
    const char* support = GetParam();
    game.ToAnswering();
    game.Click(support);
    game.Advance(0.5 + 3.4 + 0.1);  // through a new question's reveal; the dialogs are open by now
    // Fifty-fifty and the new question open no dialog, so there is something to close only for the
    // other two.
    if (DialogController::instance->IsDialogShowing()) {
        game.Click("closeButton");
        game.Settle();
    }
    ASSERT_TRUE(Spent(support));
    // These values are read after the first press has run its course, since a new question or
    // fifty-fifty has changed them by then.
    std::size_t sounds = game.sounds.size();
    std::string question = game.TextOf("questionText");
    int answers = static_cast<int>(ActiveAnswers().size());
    // Click succeeds on a spent button as well, so this proves only that the button is there. The
    // checks below show that it did nothing.
    ASSERT_TRUE(game.Click(support));
    game.Advance(0.6);
    EXPECT_FALSE(game.dialogs->IsDialogShowing());
    // Comparing the number of sounds shows that a spent button does not even click.
    EXPECT_EQ(game.sounds.size(), sounds);
    EXPECT_EQ(game.TextOf("questionText"), question);
    EXPECT_EQ(static_cast<int>(ActiveAnswers().size()), answers);
    EXPECT_TRUE(c().interactable);
}

INSTANTIATE_TEST_SUITE_P(EveryLifeline, UsedOnce,
                         ::testing::Values("support5050", "supportAudience", "supportNewQuestion",
                                           "supportExpert"));

// --- the audience ---

TEST_F(Lifeline, TheAudienceVotesAfter2_3sWhileTheCountdownStandsStillThenTheSharesGoOnTheAnswers) {
    game.ToAnswering();
    // Leaves about 20 s, so the five seconds given back later stay clear of the limit of 30.
    game.Advance(10.0);
    ASSERT_TRUE(game.Click("supportAudience"));
    ASSERT_TRUE(game.Showing(DialogType::AskAudience));
    EXPECT_EQ(Count("AskAudience"), 1);
    EXPECT_TRUE(Music::muted());
    EXPECT_TRUE(Spent("supportAudience"));
    // The tick that was due still counts; then the countdown halts.
    game.Advance(0.1);
    // Read after the last tick has been counted. From here the value must not move until the
    // dialog is closed.
    Tenths halted = c().countdown.remainTime;
    // With the 0.1 s above this makes 2.29 s since the press, and the next step makes 2.31, on
    // either side of the 2.3 at which the vote is taken.
    game.Advance(2.3 - 0.11);
    EXPECT_EQ(Scores(), (std::array<std::string, 4>{"", "", "", ""})) << "the chart waits for the vote";
    game.Advance(0.02);
    auto scores = Scores();
    EXPECT_EQ(Sum(scores), 100);
    for (const std::string& s : scores) EXPECT_EQ(s.back(), '%');
    // Neither time in the dialog nor a stay in the background costs the player anything.
    game.Advance(10.0);
    game.driver.Pause();
    // The clock runs on for a minute between pause and resume, as it does while the application is
    // in the background.
    game.clock->Advance(60);
    game.driver.Resume();
    EXPECT_EQ(c().countdown.remainTime, halted);

    game.Click("okButton");
    EXPECT_FALSE(Music::muted());
    // Checked before the dialog has finished closing: the time is given back by the click itself,
    // and no tick has been counted yet.
    EXPECT_EQ(c().countdown.remainTime, halted + Tenths::Seconds(5));
    game.Settle();
    for (int i = 0; i < 4; ++i) {
        engine::Node* percent = c().answerButtons[static_cast<std::size_t>(i)]->Find("Percent");
        EXPECT_TRUE(percent->activeSelf());
        // Column i of the chart belongs to answer i, so the shares must arrive in the same order.
        EXPECT_EQ(percent->Get<engine::Text>()->text(), scores[static_cast<std::size_t>(i)]);
    }
    game.Advance(1.0);
    EXPECT_LT(c().countdown.remainTime, halted + Tenths::Seconds(5)) << "the countdown goes on";
    // The shares stay until the next question.
    game.AnswerRight();
    // The shares are cleared when the next question comes, so the test has to go as far as its
    // answering.
    game.ToAnswering();
    for (engine::Node* button : c().answerButtons) EXPECT_FALSE(button->Find("Percent")->activeSelf());
}

struct BonusCase {
    double answering;  // seconds of the countdown before the press
    Tenths after;      // time left once the dialog has closed
};

// With 26.9 s gone the next tick makes 27, leaving 3 s, and 3 + 5 = 8. With 2 s gone nearly 28 are
// left, and five more would pass 30, so the result stops there.
TEST_F(Lifeline, TheAudienceGivesFiveSecondsBackButNeverMoreThanTheFullTime) {
    // The press comes between two ticks; the next tick still counts, then the countdown halts.
    for (BonusCase bonus : {BonusCase{26.9, Tenths::Seconds(8)}, BonusCase{2.0, Tenths::Seconds(30)}}) {
        // A new game gives the lifeline back and starts the countdown afresh, so the second case
        // does not depend on the first.
        c().StartNewGame();
        game.ToAnswering();
        game.Advance(bonus.answering);
        game.Click("supportAudience");
        // Past the 2.3 s of the vote, so the dialog closes with a result.
        game.Advance(3.0);
        game.Click("okButton");
        EXPECT_EQ(c().countdown.remainTime, bonus.after) << bonus.answering;
        // The text on the screen has to change together with the time, without waiting for the
        // next tick.
        EXPECT_EQ(c().countdown.timerText->text(), std::to_string(bonus.after.WholeSeconds()));
        game.Settle();
    }
}

TEST_F(Lifeline, AnAudienceDialogClosedBeforeTheVoteShowsNoSharesButGivesTheTimeBack) {
    game.ToAnswering();
    game.Advance(5.0);
    game.Click("supportAudience");
    // Read right after the press, when a tick may still be due, so the later check asks only for
    // more time and not for an exact value.
    Tenths halted = c().countdown.remainTime;
    game.Advance(1.0);
    game.Click("closeButton");
    // Goes well past the moment the vote was due, so one that had not been cancelled would show up
    // here.
    game.Advance(3.0);
    EXPECT_FALSE(Audience().hasResult) << "the vote that was due is not taken";
    EXPECT_FALSE(Music::muted());
    // Five seconds came back and about three have run since the closing, which leaves it roughly
    // two above the halted value.
    EXPECT_GT(c().countdown.remainTime, halted);
    for (engine::Node* button : c().answerButtons) EXPECT_FALSE(button->Find("Percent")->activeSelf());
}

TEST_F(Lifeline, AfterFiftyFiftyTheAudienceVotesOnTheTwoAnswersLeft) {
    game.ToAnswering();
    game.Click("support5050");
    // Waits out the slide of 0.3 s, so that only the two answers left are active.
    game.Advance(0.35);
    game.Click("supportAudience");
    game.Advance(2.5);
    auto scores = Scores();
    EXPECT_EQ(Sum(scores), 100);
    std::vector<int> active = ActiveAnswers();
    for (int i = 0; i < 4; ++i) {
        bool left = std::find(active.begin(), active.end(), i) != active.end();
        // Must hold in both directions: no column for a removed answer and none missing for one
        // that stayed.
        EXPECT_EQ(scores[static_cast<std::size_t>(i)] != "-", left) << "a column only for an answer left";
    }
    game.Click("okButton");
    game.Settle();
    for (int i = 0; i < 4; ++i) {
        if (scores[static_cast<std::size_t>(i)] == "-") {
            // The label is read although its button is hidden. It says zero and does not keep an
            // older share.
            EXPECT_EQ(
                c().answerButtons[static_cast<std::size_t>(i)]->Find("Percent")->Get<engine::Text>()->text(),
                "0%");
        }
    }
}

// A tie for the first place is rare in a drawn vote, so the result is set by hand and drawn
// directly.
TEST_F(Lifeline, EveryBarAsTallAsTheLargestShareGetsTheTopSprite) {
    game.ToAnswering();
    game.Click("supportAudience");
    game.Advance(2.5);
    AskAudienceDialog& audience = Audience();
    audience.result = {40, 40, 10, 10};
    audience.DrawResult();
    for (int i = 0; i < 4; ++i) {
        engine::Node* bar = audience.columns->children()[static_cast<std::size_t>(i)]->Find("Image");
        bool top = i < 2;
        EXPECT_EQ(bar->Get<engine::Image>()->sprite(), top ? audience.topAnswer : audience.remainderAnswer)
            << i;
        // The bars are scaled to the largest share and not to 100: 40 fills the full height and 10
        // takes a quarter of it.
        EXPECT_FLOAT_EQ(bar->size().y, top ? audience.maxColumnHeight : audience.maxColumnHeight / 4) << i;
    }
}

// --- the vote ---

TEST(AudienceVote, TheRightAnswersShareFallsWithTheRungAndTheSharesAlwaysAddUpTo100) {
    support::ProfileHarness profile;
    // The limits of the right answer's share in percent, both ends included.
    struct Bounds {
        int question, low, high;
    };
    const std::array<bool, 4> all = {true, true, true, true};
    // Rungs on both sides of the changes in the rule: the range drops between 1 and 12, and its
    // lower end drops again from 12 to 13.
    for (Bounds b : {Bounds{1, 60, 94}, Bounds{12, 5, 39}, Bounds{13, 1, 39}, Bounds{15, 1, 39}}) {
        // low and high start at the opposite ends, so the first share drawn replaces both.
        int low = 100, high = 0, fallbacks = 0;
        for (int correct = 1; correct <= 4; ++correct) {
            for (int i = 0; i < 1500; ++i) {
                auto vote = AskAudienceDialog::Vote(correct, b.question, all);
                ASSERT_EQ(std::accumulate(vote.begin(), vote.end(), 0), 100) << "right answer " << correct;
                for (int share : vote) ASSERT_GE(share, 0);
                int share = vote[static_cast<std::size_t>(correct - 1)];
                low = std::min(low, share);
                high = std::max(high, share);
                // The condition is evaluated before the addition, so this adds 1 for a share above
                // 24 on question 15 and 0 otherwise.
                fallbacks += b.question == 15 && share > 24 ? 1 : 0;
            }
        }
        // No draw may leave the limits, and the extremes of the 6000 draws must come within 2 of
        // them. For question 1 the lowest has to be 60 to 62 and the highest 92 to 94, so a range
        // that is too narrow fails as well.
        EXPECT_GE(low, b.low) << "question " << b.question;
        EXPECT_LE(high, b.high) << "question " << b.question;
        EXPECT_LE(low, b.low + 2) << "question " << b.question;
        EXPECT_GE(high, b.high - 2) << "question " << b.question;
        if (b.question == 15) {
            EXPECT_GT(fallbacks, 0) << "shares above 24 come only from the second draw";
        }
    }
}

// Draws the same vote twice, once with all four answers and once with those left, and checks where
// the shares of the missing ones went.
TEST(AudienceVote, TheSharesOfRemovedAnswersGoHalfToTheFirstAnswerLeftAndTheRestToTheSecond) {
    support::ProfileHarness profile;
    struct Left {
        int correct;
        std::array<bool, 4> present;
    };
    // After fifty-fifty (two left) and after a continue (three left, the third keeps its share).
    const Left cases[] = {{1, {true, false, false, true}},
                          {4, {false, true, false, true}},
                          {3, {false, false, true, true}},
                          {2, {true, true, false, true}},
                          {4, {true, false, true, true}}};
    const std::array<bool, 4> all = {true, true, true, true};
    for (const Left& left : cases) {
        // Many seeds, so that small, odd and zero shares all have a chance to come up.
        for (std::uint64_t seed = 1; seed <= 400; ++seed) {
            // Seeding again with the same value before the second call makes both draw the same
            // numbers. That is what makes the full vote a fair reference for the reduced one.
            platform::Rng().Seed(seed);
            auto full = AskAudienceDialog::Vote(left.correct, 5, all);
            platform::Rng().Seed(seed);
            auto vote = AskAudienceDialog::Vote(left.correct, 5, left.present);
            ASSERT_EQ(std::accumulate(vote.begin(), vote.end(), 0), 100);
            int removed = 0;
            std::vector<std::size_t> voted;
            for (std::size_t i = 0; i < 4; ++i) {
                if (!left.present[i]) {
                    removed += full[i];
                    EXPECT_EQ(vote[i], 0);
                } else if (full[i] > 0) {
                    // An answer still present but without a vote is left out, because the removed
                    // shares are split between answers that have some.
                    voted.push_back(i);
                }
            }
            if (voted.size() < 2) continue;  // the other answer left got no vote: the first takes all
            // Whole division gives the odd point to the second: of 15 removed the first gets 7 and
            // the second 8. With three voted answers, the first and third are checked and the
            // total of 100 settles the second.
            EXPECT_EQ(vote[voted[0]], full[voted[0]] + removed / 2);
            if (voted.size() == 3) {
                EXPECT_EQ(vote[voted[2]], full[voted[2]]) << "the third keeps its own";
            }
        }
    }
}

// --- a new question ---

TEST_F(Lifeline, ANewQuestionKeepsTheRungAndTheOtherLifelinesAndStartsAFreshCountdown) {
    game.ToAnswering();
    // Used first so that two answers are away from their places and the new question has something
    // to put back.
    game.Click("support5050");
    game.Advance(10.0);
    // The state before the press. The rung's money must stay the same while the question and the
    // counters change.
    std::string before = game.TextOf("questionText");
    std::string money = game.TextOf("moneyText");
    int seen = Prefs::NumQuestions();
    int events = game.analytics->Count("Question_English");
    ASSERT_TRUE(game.Click("supportNewQuestion"));
    EXPECT_FALSE(c().interactable);
    EXPECT_TRUE(Spent("supportNewQuestion"));
    EXPECT_EQ(Count("ChangeQuestion"), 1);
    EXPECT_EQ(c().countdown.timerText->text(), "30");
    EXPECT_FALSE(c().countdown.running());
    // The event is raised with the press, ahead of the counter of questions seen, which moves only
    // when the new question arrives.
    EXPECT_EQ(game.analytics->Count("Question_English"), events + 1);
    game.Advance(0.5 - 0.01);
    EXPECT_EQ(Prefs::NumQuestions(), seen) << "the new question comes half a second later";
    game.Advance(0.02);
    EXPECT_EQ(Prefs::NumQuestions(), seen + 1);
    // The new question goes through the whole reveal, so the screen takes clicks again 0.5 + 3.4 s
    // after the press.
    game.Advance(3.4);
    EXPECT_TRUE(c().interactable);
    EXPECT_NE(game.TextOf("questionText"), before);
    EXPECT_EQ(c().currentQuestion, 1);
    EXPECT_EQ(game.TextOf("moneyText"), money);
    EXPECT_EQ(ActiveAnswers(), (std::vector<int>{0, 1, 2, 3}));
    // The answers that slid out must be back in place and not merely active again, or they would
    // stand beside the others.
    for (engine::Node* button : c().answerButtons) EXPECT_FLOAT_EQ(button->localX(), 0);
    EXPECT_EQ(c().remainAnswerCount, 4);
    // The test stands a hundredth of a second past the reveal, before the first tick, so the full
    // time is expected exactly.
    EXPECT_EQ(c().countdown.remainTime, Tenths::Seconds(30));
    EXPECT_TRUE(Spent("support5050")) << "used in this game";
    EXPECT_FALSE(Spent("supportAudience"));
    EXPECT_FALSE(Spent("supportExpert"));
}

// --- leaving while a lifeline waits ---

class LeftWhileWaiting : public Lifeline, public ::testing::WithParamInterface<const char*> {};

// Presses a lifeline, replaces the screen while its effect is still to come, and then lets enough
// time pass for a leftover to act on a screen that is gone.
TEST_P(LeftWhileWaiting, TheScreenGoesWithEverythingItHadPending) {
    game.ToAnswering();
    game.Click(GetParam());
    game.Advance(0.1);
    // The screen is replaced (the player left, the window closed) while the vote, the new question's
    // delay or the expert's dialog is pending.
    game.engine.scenes().Load(PLAY_SCENE);
    // One frame lets the change of scene take place before time moves on.
    game.driver.Frame();
    // Longer than the 2.3 s of the vote and the half second of the new question, so whatever was
    // still pending would have come up by now.
    game.Advance(3.0);
    EXPECT_TRUE(c().ladder.showing()) << "a new game on the new screen";
    EXPECT_FALSE(game.dialogs->IsDialogShowing());
}

INSTANTIATE_TEST_SUITE_P(EachWait, LeftWhileWaiting,
                         ::testing::Values("supportAudience", "supportNewQuestion", "supportExpert"));

// --- an expert ---

std::string ItemName(PlayHarness& game, int item) {
    return game.TextOf("expertItem" + std::to_string(item) + "/nameTxt");
}

// Gives -1 when the row has no icon area, so that a missing row is not mistaken for an expert
// without skills.
int SkillIcons(PlayHarness& game, int item) {
    engine::Node* content = game.Find("expertItem" + std::to_string(item) + "/skillContent");
    return content != nullptr ? static_cast<int>(content->children().size()) : -1;
}

TEST_F(Lifeline, TheChooserListsTheUnlockedExpertsInOrderWhileTheCountdownRunsOn) {
    // Unlocks the third expert and leaves the second locked, so the list has a gap to skip: row 1
    // must show expert 3.
    ExpertManager::SetExpertLevel(3, 2);
    game.ToAnswering();
    ASSERT_TRUE(game.Click("supportExpert"));
    game.Settle();
    ASSERT_TRUE(game.Showing(DialogType::ChooseExpert));
    EXPECT_TRUE(Spent("supportExpert"));
    // Unlike the audience, the chooser neither mutes the music nor stops the clock, so thinking
    // about the choice costs time.
    EXPECT_FALSE(Music::muted());
    EXPECT_EQ(Count("AskAudience"), 0);
    EXPECT_EQ(ItemName(game, 0), "Tamsin Vale");
    EXPECT_EQ(ItemName(game, 1), "Ilse Marrow");
    EXPECT_EQ(game.Find("expertItem2"), nullptr) << "locked experts are not offered";
    EXPECT_EQ(SkillIcons(game, 0), 2) << "no icon for a skill of strength 0";
    EXPECT_EQ(SkillIcons(game, 1), 3);
    EXPECT_EQ(game.Find("expertItem1/image")->Get<engine::Image>()->sprite(), "expert_3");
    Tenths left = c().countdown.remainTime;
    game.Advance(2.0);
    // An exact comparison is possible because the time is kept in tenths and two seconds are a
    // whole number of them.
    EXPECT_EQ(c().countdown.remainTime, left - Tenths::Seconds(2));

    // Closing the chooser without a choice spends the lifeline all the same.
    game.Click("ChooseExpert/Panel/closeButton");
    game.Settle();
    EXPECT_FALSE(game.dialogs->IsDialogShowing());
    EXPECT_TRUE(Spent("supportExpert"));
    for (engine::Node* button : c().answerButtons) EXPECT_FALSE(button->Find("ExpertIcon")->activeSelf());
}

TEST_F(Lifeline, TheChosenExpertNamesTheAnswerAndItsPortraitStaysOnItUntilTheNextQuestion) {
    ExpertManager::SetExpertLevel(8, 5);  // sixteen stars: always right on the first question
    game.ToAnswering();
    game.Click("supportExpert");
    game.Settle();
    // Makes sure that row 1 is the expert unlocked above before it is clicked, since the rows
    // depend on who is unlocked.
    ASSERT_EQ(ItemName(game, 1), "Rufus Penhallow");
    game.Click("expertItem1");
    game.Settle();
    ASSERT_TRUE(game.Showing(DialogType::ExpertAnswer));
    EXPECT_FALSE(game.Showing(DialogType::ChooseExpert)) << "the answer replaces the chooser";
    std::string letter = ExpertAnswerDialog::GetAnswerText(c().question.correctAnswer);
    EXPECT_EQ(game.TextOf("answerText"), letter);
    EXPECT_EQ(game.TextOf("expertNameText"), "Rufus Penhallow");
    std::string said = game.TextOf("helpText");
    // Needed before the search below, because an empty text is found in any phrase.
    EXPECT_FALSE(said.empty());
    EXPECT_NE(Translate("ExpertHelpA").find(said), std::string::npos)
        << "one sentence as the phrase has it: " << said;
    EXPECT_TRUE(c().countdown.running());
    game.Click("ExpertAnswer/Panel/okButton");
    game.Settle();
    for (int i = 0; i < 4; ++i) {
        engine::Node* icon = c().answerButtons[static_cast<std::size_t>(i)]->Find("ExpertIcon");
        // The right answer carries the portrait and the other three stay without one.
        EXPECT_EQ(icon->activeSelf(), i == game.RightIndex()) << i;
        if (i == game.RightIndex()) {
            EXPECT_EQ(icon->Get<engine::Image>()->sprite(), "expert_8");
        }
    }
    game.AnswerRight();
    // As with the audience's shares, the mark goes only when the next question comes.
    game.ToAnswering();
    for (engine::Node* button : c().answerButtons) EXPECT_FALSE(button->Find("ExpertIcon")->activeSelf());
}

TEST_F(Lifeline, AnExpertWhoDoesNotKnowNamesNoLetterAndLeavesNoMark) {
    // With only the first expert (two stars), about one draw in fourteen on the first question is a
    // wrong answer the expert does not commit to.
    bool seen = false;
    // With one such draw in fourteen, 80 rounds without any have a chance of (13/14)^80, less than
    // 0.3 percent. The loop ends at the first one found.
    for (int round = 0; round < 80 && !seen; ++round) {
        if (round > 0) c().StartNewGame();
        game.ToAnswering();
        game.Click("supportExpert");
        game.Settle();
        game.Click("expertItem0");
        game.Settle();
        seen = game.TextOf("answerText").empty();
        // The badge and the letter go together: the dialog shows either both or neither.
        EXPECT_EQ(game.Find("answerBadge") != nullptr, !seen);
        game.Click("ExpertAnswer/Panel/okButton");
        game.Settle();
        int marks = 0;
        for (engine::Node* button : c().answerButtons)
            marks += button->Find("ExpertIcon")->activeSelf() ? 1 : 0;
        // A named answer leaves exactly one portrait on the buttons and an undecided expert none,
        // so both outcomes are checked along the way.
        EXPECT_EQ(marks, seen ? 0 : 1);
    }
    EXPECT_TRUE(seen);
}

TEST_F(Lifeline, TheContinueOfferReplacesTheExpertsDialogWhenTheTimeRunsOut) {
    game.ToAnswering();
    // Two seconds remain at the press, and the countdown runs on behind the expert's dialogs until
    // it is over.
    game.Advance(28.0);
    game.Click("supportExpert");
    game.Settle();
    game.Click("expertItem0");
    game.Advance(2.0 + 1.0);
    EXPECT_TRUE(game.Showing(DialogType::Continue));
    // Asks the expert's dialog itself, so that it is not merely covered by the offer but closed.
    EXPECT_FALSE(game.Dialog<ExpertAnswerDialog>(DialogType::ExpertAnswer).IsShowing());
}

TEST_F(Lifeline, ALevelUpAtTheEndOfAGameOffersTheNextExpertInTheNextGame) {
    UserLevel::SetCurrentXP(9);  // one short of level 2, where the second expert comes free
    game.ToAnswering();
    game.Click("support5050");
    game.Advance(0.35);
    // Two answers are left, so if the first is the right one the second must be wrong. With only
    // two left, a wrong answer ends the game and brings no offer to continue.
    game.Answer(ActiveAnswers()[0] == game.RightIndex() ? ActiveAnswers()[1] : ActiveAnswers()[0]);
    // One second until the judging, three until the closing dialog, and half a second for it to
    // appear.
    game.Advance(1.0 + 3.0 + 0.5);
    ASSERT_TRUE(game.Showing(DialogType::EndGame));
    EXPECT_EQ(UserLevel::GetUserLevel(), 2);
    game.Click("replayButton");
    game.Advance(1.5);
    game.ToAnswering();
    EXPECT_FALSE(Spent("supportExpert")) << "every lifeline is back in a new game";
    game.Click("supportExpert");
    game.Settle();
    // Row 1 was out of reach at level 1. The list is built anew for each chooser, so the expert
    // freed by the new level is in it.
    EXPECT_EQ(ItemName(game, 1), "Oskar Prendel");
}

// Starts from the shipped phrases and spoils only the experts' sentences, so the rest of the
// screen reads as usual. The second phrase has a separator with nothing but blanks around it and
// so offers no sentence to pick.
std::string EnglishWithoutExpertSentences() {
    auto phrases = nlohmann::json::parse(ShippedEnglish());
    phrases["ExpertHelpA"] = "";
    phrases["ExpertHelpB"] = " | ";
    return phrases.dump();
}

// A fixture of its own, because the phrases have to be in place before the base class opens the
// screen.
struct BrokenPhrases : Lifeline {
    BrokenPhrases() : Lifeline(EnglishWithoutExpertSentences()) {}
};

TEST_F(BrokenPhrases, ExpertsSpeakPlainSentencesAndTheLogSaysSoOnce) {
    // Two games, so that the same broken phrases are met again. A single one could not show that
    // the log is written to only once.
    for (int round = 0; round < 2; ++round) {
        if (round > 0) c().StartNewGame();
        game.ToAnswering();
        game.Click("supportExpert");
        game.Settle();
        game.Click("expertItem0");
        game.Settle();
        std::string letter = game.TextOf("answerText");
        EXPECT_EQ(game.TextOf("helpText"),
                  letter.empty() ? "I don't know this one." : "I would say " + letter + ".");
        game.Click("ExpertAnswer/Panel/okButton");
        game.Settle();
    }
    auto errors = game.profile.log->Errors();
    // Counts only the entries that name this phrase, so errors about other phrases do not disturb
    // the result.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("ExpertHelpA") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace quiz
