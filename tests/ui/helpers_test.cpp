/*
 * Checks the small helpers behind the screens: delayed callbacks tied to an owner, the toast
 * queue, action clocks kept in the preference store, and shuffling and random picks. Time comes
 * from the fixture, through frames for timers and toasts and through a manual clock for the action
 * clocks, so the waits are exact and cost no real time. The random helpers are judged by
 * frequencies over many runs, with tolerances wide enough for chance but narrower than the
 * differences they must detect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "support/ui_fixture.h"
#include "ui/c_utils.h"
#include "ui/timer.h"
#include "ui/toast.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

class HelpersTest : public testing::UiTest {
  protected:
    engine::Node& screen = engine.root().AddChild("screen");
};

TEST_F(HelpersTest, TimerRunsOnTheNextFrameAtTheEarliestAndDiesWithItsOwner) {
    auto& owner = screen.AddChild("owner").Add<engine::Behaviour>();
    int now = 0, later = 0;
    // A delay of 0 does not call back from inside Schedule; the counter is still 0 until a frame
    // runs.
    Timer::Schedule(&owner, 0, [&] { ++now; });
    Timer::Schedule(&owner, 1.0, [&] { ++later; });
    EXPECT_EQ(now, 0);
    EXPECT_EQ(Timer::behaviour(), &owner);
    Frame();
    EXPECT_EQ(now, 1);
    // The owner goes before the one-second callback is due. Advancing 1.5 s passes the due time,
    // and the callback must still not run.
    owner.node().Destroy();
    Advance(1.5);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Timer::behaviour(), nullptr);
    Timer::Schedule(nullptr, 0, [&] { ++now; });  // no owner: nothing scheduled
    Frame();
    EXPECT_EQ(now, 1);
}

class ToastTest : public HelpersTest {
  protected:
    ToastTest() : toast(ui::BuildToast(screen)) { Frame(); }
    bool Visible() const { return toast.backgroundTransform->activeInHierarchy(); }
    // An empty string stands for a hidden panel, since the text node may keep its last message
    // after the panel is gone.
    std::string Shown() const { return Visible() ? toast.messageTransform->text() : std::string(); }
    // The message on screen at each tenth of a second for `seconds`.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen;
        // Rounded so that an inexact product does not lose the last step: 6 seconds give 60
        // samples.
        for (long i = 0, n = std::lround(seconds * 10); i < n; ++i) {
            Advance(0.1);
            // Only changes are recorded, so the result lists the messages in order, with a final
            // "" once the panel is hidden.
            if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
        }
        return seen;
    }
    Toast& toast;
};

TEST_F(ToastTest, ToastsFollowOneAnotherAndOneThatWaitedOverThreeSecondsNeverAppears) {
    struct Case {
        float duration;
        std::vector<std::string> seen;
    };
    // Each toast shows for its duration plus the 0.75-s hide; the third is asked for at 0 and comes up at
    // 2 × (duration + 0.75).
    const Case cases[] = {
        {0.5f, {"one", "two", "three", ""}},
        {1.0f, {"one", "two", ""}},
    };
    // With 0.5 s the third toast comes up at 2 × 1.25 = 2.5 s and is shown; with 1.0 s it would
    // come up at 2 × 1.75 = 3.5 s, past the three-second limit, and is dropped. Watching for 6 s
    // outlasts both cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        toast.ShowMessage("one", c.duration);
        toast.ShowMessage("two", c.duration);
        toast.ShowMessage("three", c.duration);
        EXPECT_EQ(Shown(), "one");
        EXPECT_EQ(Watch(6), c.seen);
        // The cases share one toast, so the next one depends on the queue being empty and nothing
        // showing.
        EXPECT_TRUE(toast.queue.empty());
        EXPECT_FALSE(toast.isShowing);
    }
}

TEST_F(ToastTest, ThePanelTakesTheTextsSizePlusThePaddingsOnTheNextFrame) {
    for (const std::string& message : {std::string("Not enough coins"), std::string(120, 'x')}) {
        toast.ShowMessage(message, 2);
        Frame();
        // Measured under the same width limit as the panel. The paddings are totals for an axis,
        // added once and not per side.
        engine::Vec2 text = toast.messageTransform->Measure(toast.maxTextWidth);
        EXPECT_LE(text.x, toast.maxTextWidth);
        EXPECT_EQ(toast.backgroundTransform->size(),
                  (engine::Vec2{text.x + toast.paddingLeftRight, text.y + toast.paddingTopBot}));
        // Longer than the 2 s plus the 0.75-s hide, so the next message is shown at once and does
        // not queue.
        Advance(3);
    }
}

class ActionClockTest : public HelpersTest {};

TEST_F(ActionClockTest, TheFirstAskStartsTheClockUnlessTheActionIsAvailableTheFirstTime) {
    // This first call returns false but stores the present time under the action's name plus
    // "_time"; the 600 seconds count from here.
    EXPECT_FALSE(CUtils::IsActionAvailable("change_background", 600, false));
    EXPECT_TRUE(store->HasKey("change_background_time"));
    clock->Advance(599.9);
    EXPECT_FALSE(CUtils::IsActionAvailable("change_background", 600, false)) << "whole seconds only";
    clock->Advance(0.1);
    EXPECT_TRUE(CUtils::IsActionAvailable("change_background", 600, false));

    // With the last argument true, an action without a stored time is available, and asking does
    // not start its clock. The remaining time is then 0, not the full 120.
    EXPECT_TRUE(CUtils::IsActionAvailable("show_ads", 120, true));
    EXPECT_FALSE(store->HasKey("show_ads_time"));
    EXPECT_EQ(CUtils::GetActionTime("show_ads"), 0);
    EXPECT_EQ(CUtils::GetActionDeltaTime("show_ads"), 0);
    EXPECT_EQ(CUtils::GetActionRemainTime("show_ads", 120), 0);
}

TEST_F(ActionClockTest, ClocksKeepDeviceLocalTimeAndABackwardsClockKeepsTheActionUnavailable) {
    auto local = std::make_shared<platform::ManualClock>(1.8e9, 7200);
    // Replaces the fixture's clock, so from here on only `local` moves the time.
    platform::Services().clock = local;
    EXPECT_EQ(CUtils::GetCurrentTime(), 1.8e9 + 7200);
    EXPECT_EQ(CUtils::GetCurrentTimeInMills(), (1.8e9 + 7200) * 1000);
    // Days keep their fraction: 1800007200 / 86400 is about 20833.42.
    EXPECT_EQ(CUtils::GetCurrentTimeInDays(), (1.8e9 + 7200) / 86400);
    CUtils::SetActionTime("rewarded_video_coin");
    EXPECT_EQ(CUtils::GetActionTime("rewarded_video_coin"), 1.8e9 + 7200);
    local->Advance(100);
    EXPECT_EQ(CUtils::GetActionDeltaTime("rewarded_video_coin"), 100);
    EXPECT_EQ(CUtils::GetActionRemainTime("rewarded_video_coin", 300), 200);
    // The time is now 900 s before the stored one, so the remaining wait is 300 + 900 = 1200 s.
    // After 1199 s more the difference is 299, still too short; one second later it reaches 300.
    local->Advance(-1000);  // set back by the player
    EXPECT_EQ(CUtils::GetActionDeltaTime("rewarded_video_coin"), -900);
    EXPECT_EQ(CUtils::GetActionRemainTime("rewarded_video_coin", 300), 1200);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video_coin", 300, true));
    local->Advance(1199);
    EXPECT_FALSE(CUtils::IsActionAvailable("rewarded_video_coin", 300, true));
    local->Advance(1);
    EXPECT_TRUE(CUtils::IsActionAvailable("rewarded_video_coin", 300, true));
}

TEST_F(ActionClockTest, AStoredTimeBeyondAnyIntegerDoesNotBreakTheComparison) {
    // The difference becomes about -1e300 here and +1e300 below. Neither fits an integer type, so
    // the comparison has to cope with values that cannot be converted.
    store->SetString("show_ads_time", "1e300");
    EXPECT_FALSE(CUtils::IsActionAvailable("show_ads", 120, true));
    store->SetString("show_ads_time", "-1e300");
    EXPECT_TRUE(CUtils::IsActionAvailable("show_ads", 120, true));
}

class RandomHelpersTest : public HelpersTest {
  protected:
    // How often each order of {0, 1, 2} comes out of `shuffle` in `runs` runs.
    template <class Shuffle>
    static std::map<std::array<int, 3>, int> Orders(int runs, Shuffle shuffle) {
        std::map<std::array<int, 3>, int> counts;
        for (int i = 0; i < runs; ++i) {
            // Starts each run from the same order; shuffling the previous result again would blur
            // the bias being measured.
            std::vector<int> v = {0, 1, 2};
            shuffle(v);
            ++counts[{v[0], v[1], v[2]}];
        }
        return counts;
    }
};

// The array shuffle swaps each position with any position: of its 27 equally likely draw sequences, three
// orders come from 5 each and three from 4. The list shuffle gives every order 1/6.
TEST_F(RandomHelpersTest, TheArrayShuffleIsTheBiasedVariantAndTheListShuffleIsUniform) {
    // A multiple of 27, so the expected counts are whole: 10000 for the orders with 5 draw
    // sequences, 8000 for those with 4, and 9000 for a uniform shuffle. The tolerance of 300 is a
    // little over three standard deviations (about 90), and the three bands do not overlap.
    const int runs = 54000;
    auto biased = Orders(runs, [](std::vector<int>& v) { CUtils::Shuffle(v); });
    auto uniform = Orders(runs, [](std::vector<int>& v) { IListExtensions::Shuffle(v); });
    ASSERT_EQ(biased.size(), 6u);
    ASSERT_EQ(uniform.size(), 6u);
    int likely = 0, unlikely = 0;
    for (auto& [order, n] : biased) {
        if (std::abs(n - runs * 5 / 27) < 300) ++likely;
        if (std::abs(n - runs * 4 / 27) < 300) ++unlikely;
    }
    EXPECT_EQ(likely, 3);
    EXPECT_EQ(unlikely, 3);
    for (auto& [order, n] : uniform) EXPECT_NEAR(n, runs / 6.0, 300);
}

TEST_F(RandomHelpersTest, ShufflesKeepTheElementsAndGetRandomPicksAnElement) {
    std::vector<int> none;
    CUtils::Shuffle(none);
    IListExtensions::Shuffle(none);
    std::vector<int> one = {7};
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::array<std::string, 4> letters = {"A", "B", "C", "D"};
    CUtils::Shuffle(letters);
    // Sorting a copy and comparing it with the original letters shows that none was lost or
    // doubled.
    auto sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<std::string, 4>{"A", "B", "C", "D"}));

    std::map<int, int> picks;
    // The values skip 1, so a pick that returned an index instead of an element would show up as a
    // wrong key.
    const std::vector<int> present = {0, 2, 3};
    for (int i = 0; i < 3000; ++i) ++picks[CUtils::GetRandom(present)];
    EXPECT_EQ(picks.size(), 3u);
    for (auto& [value, n] : picks) EXPECT_NEAR(n, 1000, 150) << value;
    EXPECT_EQ(CUtils::GetRandom(none), 0)
        << "nothing to pick from: a default element, never an index past the end";
}

}  // namespace
}  // namespace quiz
