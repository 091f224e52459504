/*
 * Feeds pointer events to the engine and checks which node takes them. Events wait in a queue
 * until the next Step, so a test queues, steps and then reads the clicks or drags. Which node is
 * hit depends on the laid-out rectangles, so their numbers are checked here as well, on a root of
 * 1080x1920 with y growing downwards.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

struct Screen {
    Engine engine;
    Node& panel = engine.root().AddChild("panel");
    Node& buttonNode = panel.AddChild("okButton");
    Button& button;
    int clicks = 0;
    Screen() : button(buttonNode.Add<Button>()) {
        panel.SetSize({600, 600});
        panel.Add<Image>();
        buttonNode.SetSize({200, 100});
        buttonNode.Add<Image>();
        button.AddListener([this] { ++clicks; });
    }
    Vec2 center() const { return buttonNode.ScreenRect().Center(); }
    void Press(Vec2 down, Vec2 up) {
        engine.input().QueuePointerDown(down);
        engine.Step(0.01);
        engine.input().QueuePointerUp(up);
        engine.Step(0.01);
    }
};

TEST(Button, ClicksOnReleaseInsideOnly) {
    Screen s;
    s.engine.input().QueuePointerDown(s.center());
    s.engine.Step(0.01);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_TRUE(s.button.pressed());
    s.engine.input().QueuePointerUp(s.center());
    s.engine.Step(0.01);
    EXPECT_EQ(s.clicks, 1);
    // The button spans x 440 to 640, so a release at 790 misses it but is still over the 600 wide
    // panel.
    s.Press(s.center(), s.center() + Vec2{250, 0});  // released outside
    EXPECT_EQ(s.clicks, 1);
}

TEST(Button, DoesNotClickWhenNotInteractableOrInactive) {
    struct Case {
        const char* what;
        void (*set)(Screen&);
    };
    const Case cases[] = {
        {"not interactable", [](Screen& s) { s.button.SetInteractable(false); }},
        {"parent inactive", [](Screen& s) { s.panel.SetActive(false); }},
        {"group not interactable", [](Screen& s) { s.panel.Add<CanvasGroup>().interactable = false; }},
    };
    for (auto& c : cases) {
        Screen s;
        // The point is taken before the case changes the screen, so the press goes to where the
        // button was.
        Vec2 at = s.center();
        c.set(s);
        s.Press(at, at);
        EXPECT_EQ(s.clicks, 0) << c.what;
    }
}

TEST(Button, BecomingNonInteractableWhilePressedCancelsTheClick) {
    Screen s;
    s.engine.input().QueuePointerDown(s.center());
    s.engine.Step(0.01);
    // By the release the button is interactable again, so the missing click shows that disabling
    // it dropped the press.
    s.button.SetInteractable(false);
    s.button.SetInteractable(true);
    s.engine.input().QueuePointerUp(s.center());
    s.engine.Step(0.01);
    EXPECT_EQ(s.clicks, 0);
}

TEST(HitTest, ListsNodesUnderAPointTopMostFirst) {
    Screen s;
    auto& label = s.buttonNode.AddChild("label");
    label.Add<Text>("OK");  // texts are not hit by default
    auto hits = s.engine.HitTest(s.center());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], &s.buttonNode);
    EXPECT_EQ(hits[1], &s.panel);
    auto outside = s.engine.HitTest({5, 5});
    EXPECT_TRUE(outside.empty());
    s.panel.Add<CanvasGroup>().blocksRaycasts = false;
    EXPECT_TRUE(s.engine.HitTest(s.center()).empty());
}

TEST(HitTest, ClipLimitsHitsOfChildren) {
    Engine engine;
    auto& view = engine.root().AddChild("view");
    view.SetSize({100, 100});
    view.Add<Clip>();
    auto& content = view.AddChild("content");
    content.SetSize({100, 1000});
    content.Add<Image>();
    Vec2 inside = view.ScreenRect().Center();
    // Only content is listed, since view has no Image. Content reaches 500 below the centre, but
    // view clips at 50, so a point 200 down hits nothing.
    EXPECT_EQ(engine.HitTest(inside).size(), 1u);
    EXPECT_TRUE(engine.HitTest(inside + Vec2{0, 200}).empty());
}

TEST(Layout, AnchorsPivotAndScale) {
    Engine engine;
    auto& panel = engine.root().AddChild("panel");
    panel.SetSize({400, 200});  // centred in 1080x1920
    EXPECT_EQ(panel.ScreenRect(), (Rect{340, 860, 400, 200}));
    auto& fill = panel.AddChild("fill");
    fill.Stretch(10);
    EXPECT_EQ(fill.ScreenRect(), (Rect{350, 870, 380, 180}));
    auto& corner = panel.AddChild("corner");
    corner.SetAnchor({1, 0});
    corner.SetPivot({1, 0});
    corner.SetSize({50, 50});
    // The right edge of the panel is 340 + 400 = 740, so the corner starts at 690. At half scale
    // that edge moves to 640 and the corner, now 25 wide, to 615.
    EXPECT_EQ(corner.ScreenRect(), (Rect{690, 860, 50, 50}));
    panel.SetScale(0.5f);  // about its centre (540, 960)
    EXPECT_EQ(panel.ScreenRect(), (Rect{440, 910, 200, 100}));
    EXPECT_EQ(corner.ScreenRect(), (Rect{615, 910, 25, 25}));
}

TEST(Drag, AnAncestorThatWantsDragsTakesThePressOver) {
    struct Pager : PointerHandler {
        float dragged = 0;
        bool WantsDrag() const override { return true; }
        void OnDrag(Vec2, Vec2 delta) override { dragged += delta.x; }
    };
    Screen s;
    auto& pager = s.panel.Add<Pager>();
    Vec2 at = s.center();
    s.engine.input().QueuePointerDown(at);
    // All three events are handled in one Step, in the order queued. The deltas add up to the
    // whole -100, including the stretch needed before a move counts as a drag.
    s.engine.input().QueuePointerMove(at + Vec2{-100, 0});
    s.engine.input().QueuePointerUp(at + Vec2{-100, 0});
    s.engine.Step(0.01);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FLOAT_EQ(pager.dragged, -100);
    s.Press(at, at + Vec2{5, 0});  // a small wobble is still a click
    EXPECT_EQ(s.clicks, 1);
}

}  // namespace
}  // namespace engine
