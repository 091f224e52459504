// The stage backgrounds: the ten-minute cycle, the random pick and the covering size.
#include "ui/backgrounds.h"

#include <gtest/gtest.h>

#include <set>

#include "records/prefs.h"
#include "support/ui_fixture.h"
#include "ui/c_utils.h"
#include "ui/scroll_list.h"

namespace quiz {
namespace {

// The screen is a plain child of the engine's root, and each test that needs a background builds
// its own on it, so the sprites can be replaced before the first frame runs the start hooks.
class BackgroundsTest : public testing::UiTest {
  protected:
    engine::Node& screen = engine.root().AddChild("screen");
    // Looks the node up by name on each call and follows the result unchecked, so
    // BuildStageBackground must have run on the screen first.
    std::string Shown() { return screen.Find("background")->Get<engine::Image>()->sprite(); }
};

TEST_F(BackgroundsTest, TheCycleStartsItsClockFirstThenMovesOnOncePerTenMinutes) {
    screen.Stretch();
    engine::Node& background = BuildStageBackground(screen, true);
    auto* changer = background.Get<BackgroundChanger>();
    // Set before the first frame, because the start hook already shows a picture from this list.
    changer->sprites = {"a", "b", "c"};
    Frame();
    // First start: the clock is set now, picture 0 stays.
    EXPECT_EQ(Shown(), "a");
    EXPECT_EQ(Prefs::BackgroundIndex(), 0);
    EXPECT_EQ(CUtils::GetActionTime(BackgroundChanger::kAction), CUtils::GetCurrentTime());
    EXPECT_EQ(BackgroundChanger::instance, changer);

    // The waits add up: 599 s is one short of the change and 1 s more makes the 600. After b at
    // 600, the waits of 300 and 700 come to 1000 s and still move on by one picture only. The last
    // step wraps from c to a.
    const std::vector<std::pair<double, std::string>> steps = {
        {599, "a"}, {1, "b"}, {300, "b"}, {700, "c"}, {601, "a"}};
    for (const auto& [wait, expected] : steps) {
        clock->Advance(wait);
        changer->UpdateBackground();
        EXPECT_EQ(Shown(), expected) << "after " << wait << " s more";
    }
    // A clock turned back keeps the picture until it passes the last change plus ten minutes again.
    clock->Advance(-3600);
    changer->UpdateBackground();
    // Back at the time of the last change plus 599 s. That change counts from the check that made
    // it, 2201 s in, not from when it fell due; otherwise this step would already show b.
    clock->Advance(3600 + 599);
    changer->UpdateBackground();
    EXPECT_EQ(Shown(), "a");
    clock->Advance(1);
    changer->UpdateBackground();
    EXPECT_EQ(Shown(), "b");
}

TEST_F(BackgroundsTest, AStoredIndexPastTheListStillShowsOneOfItsPictures) {
    // Seven is past a list of three, and the picture shown is the one at 7 % 3 = 1.
    Prefs::SetBackgroundIndex(7);
    engine::Node& background = BuildStageBackground(screen, true);
    background.Get<BackgroundChanger>()->sprites = {"a", "b", "c"};
    Frame();
    EXPECT_EQ(Shown(), "b");
}

TEST_F(BackgroundsTest, TheRandomPickComesFromItsOwnSourceAndReachesEveryPicture) {
    platform::Random own(5);
    std::set<std::string> seen;
    // A second generator with the same seed foretells the game's next draw. A pick taken from the
    // shared source would move that source on, and the last check would fail.
    int gameDraw = platform::Random(20240611).Range(0, 1000);
    for (int i = 0; i < 40; ++i) {
        engine::Node& node = screen.AddChild("r" + std::to_string(i));
        auto& image = node.Add<engine::Image>("");
        auto& random = node.Add<BackgroundRandom>();
        random.image = &image;
        random.sprites = StageBackgrounds();
        random.random = &own;
        Frame();
        seen.insert(image.sprite());
    }
    // With even odds, forty picks miss one of six pictures in about 0.4 % of runs; the fixed seed
    // of 5 makes the outcome the same each time.
    EXPECT_EQ(seen.size(), 6u);
    // The game's seeded draws are where they were.
    EXPECT_EQ(platform::Rng().Range(0, 1000), gameDraw);
}

struct CoverCase {
    engine::Vec2 root;
    engine::Vec2 design;
    engine::Vec2 expected;
};

TEST_F(BackgroundsTest, TheCoverIsAsWideAsTheRootWhereTheDesignIsTallerElseTheDesignSize) {
    const CoverCase cases[] = {
        {{1080, 1920}, {1080, 2340}, {1080, 2340}},  // design ratio 2.17 above 1.78: root width, ratio height
        {{900, 1920}, {1080, 2340}, {900, 1950}},
        {{1080, 2600}, {1080, 2340}, {1080, 2340}},  // a screen relatively taller keeps the design size
    };
    // In the second case the width shrinks to 900 and the height follows the design's ratio: 900 *
    // 2340 / 1080 = 1950. In the third, 2600 / 1080 = 2.41 is above the design's 2.17, so the
    // design size stays.
    for (const auto& c : cases) {
        engine::Node& root = engine.root().AddChild("root");
        root.SetSize(c.root);
        engine::Node& background = root.AddChild("bg");
        auto& cover = background.Add<BackgroundUI>();
        cover.rootCanvas = &root;
        cover.referenceWidth = c.design.x;
        cover.referenceHeight = c.design.y;
        Frame();
        EXPECT_NEAR(background.size().x, c.expected.x, 0.5f);
        EXPECT_NEAR(background.size().y, c.expected.y, 0.5f);
        root.Destroy();
        Frame();
    }
}

TEST_F(BackgroundsTest, TheCoverIsSizedOncePerChangeOfTheScreensWidth) {
    engine::Node& root = engine.root().AddChild("root");
    root.SetSize({1080, 1920});
    engine::Node& background = root.AddChild("bg");
    background.Add<BackgroundUI>().rootCanvas = &root;
    Frame();
    EXPECT_EQ(background.size(), (engine::Vec2{1080, 2340}));
    // A size the cover would not work out itself, so a needless second sizing would show.
    background.SetSize({1, 1});  // left alone while the width stays
    Frame();
    EXPECT_EQ(background.size(), (engine::Vec2{1, 1}));
    root.SetSize({1200, 1920});
    Frame();
    // The new width brings a new height: 1200 * 2340 / 1080 = 2600.
    EXPECT_EQ(background.size(), (engine::Vec2{1200, 2600}));
}

TEST_F(BackgroundsTest, TheScrollSwitchTurnsItsListOnAsItStarts) {
    engine::Node& list = screen.AddChild("list");
    auto& scroll = list.Add<ScrollList>();
    scroll.scrollEnabled = false;
    list.Add<EnableScrollRect>();
    // Adding the component changes nothing yet; its start hook, run by the next frame, does the
    // switching.
    EXPECT_FALSE(scroll.scrollEnabled);
    Frame();
    EXPECT_TRUE(scroll.scrollEnabled);
}

}  // namespace
}  // namespace quiz
