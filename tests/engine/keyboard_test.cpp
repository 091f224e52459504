/*
 * Checks how key presses reach buttons: through keys bound to a button, or through a focus ring
 * that tab and the arrows move and return presses. Key names are normalised, so a binding and a
 * press may spell a key differently. A key press also switches the engine to keyboard mode, where
 * hints are shown, and pointer movement switches it back. A queued key takes effect in the next
 * Step.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

// Two buttons side by side on a panel; a cover can be laid over the left one.
struct Keys {
    Engine engine;
    Node& panel = engine.root().AddChild("panel");
    // These initialisers call AddButton, which uses panel, so panel has to stay declared above
    // them.
    Button& left = AddButton("left", -150);
    Button& right = AddButton("right", 150);
    int leftClicks = 0, rightClicks = 0;

    Keys() {
        panel.SetSize({800, 400});
        panel.Add<Image>();
        left.AddListener([this] { ++leftClicks; });
        right.AddListener([this] { ++rightClicks; });
        BindKeys(left, {"A", "1"}, "A");
    }
    Button& AddButton(const char* name, float x) {
        Node& node = panel.AddChild(name);
        node.SetSize({200, 100});
        node.SetPosition({x, 0});
        node.Add<Image>();
        return node.Add<Button>();
    }
    void Key(const char* name) {
        engine.input().QueueKey(name);
        engine.Step(0.01);
    }
    bool HintShown() const {
        Node* hint = left.node().Find(Keyboard::kHintNode);
        return hint != nullptr && hint->activeInHierarchy();
    }
};

TEST(Keyboard, NamesAreNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"A", "a"},
        {"F1", "f1"},
        {"Return", "return"},
        {"Enter", "return"},
        {"Keypad Enter", "return"},
        {"Keypad 3", "3"},
        {"Space", "space"},
        {"Left", "left"},
    };
    for (auto& [given, wanted] : cases) EXPECT_EQ(NormalizeKey(given), wanted) << given;
}

TEST(Keyboard, ABoundKeyPressesOnlyAButtonAClickCouldReach) {
    Keys k;
    // The binding says A and 1, the presses say a and Keypad 1. They meet after normalisation,
    // which gives the two clicks.
    k.Key("a");
    k.Key("Keypad 1");
    EXPECT_EQ(k.leftClicks, 2);
    k.left.SetInteractable(false);
    k.Key("a");
    k.left.SetInteractable(true);
    // Covered, as by an open dialog: the key reaches nothing.
    Node& cover = k.engine.root().AddChild("cover");
    // The cover comes after panel under the root, so it lies on top and takes the hit at the
    // button's place.
    cover.SetSize({1080, 1920});
    cover.Add<Image>();
    k.Key("a");
    EXPECT_EQ(k.leftClicks, 2);
    EXPECT_EQ(k.rightClicks, 0);
}

TEST(Keyboard, TabMovesTheRingAndEnterPressesIt) {
    Keys k;
    k.Key("tab");
    EXPECT_EQ(k.engine.keyboard().focused(), &k.left);
    k.Key("tab");
    EXPECT_EQ(k.engine.keyboard().focused(), &k.right);
    EXPECT_NE(k.right.node().Find(Keyboard::kRingNode), nullptr);
    k.Key("return");
    EXPECT_EQ(k.rightClicks, 1);
    k.Key("left");  // arrows move it back, and round
    EXPECT_EQ(k.engine.keyboard().focused(), &k.left);
    // Left is the first button, so going back from it wraps round to the last.
    k.Key("up");
    EXPECT_EQ(k.engine.keyboard().focused(), &k.right);
}

TEST(Keyboard, TheFirstTabGoesToTheDefaultButtonThenOnInReadingOrder) {
    // Built out of reading order; the rows' middles differ by less than half a button's height.
    Engine engine;
    Node& panel = engine.root().AddChild("panel");
    panel.SetSize({800, 600});
    panel.Add<Image>();
    auto add = [&](const char* name, Vec2 at) -> Button& {
        Node& node = panel.AddChild(name);
        node.SetSize({200, 100});
        node.SetPosition(at);
        node.Add<Image>();
        return node.Add<Button>();
    };
    Button& bottomRight = add("bottomRight", {200, 150});
    Button& topLeft = add("topLeft", {-200, -150});
    Button& bottomLeft = add("bottomLeft", {-200, 170});
    Button& topRight = add("topRight", {200, -130});
    // Binding return makes bottomLeft the default, so the ring starts there and not at topLeft.
    BindKeys(bottomLeft, {"return", "space"});
    // Middles at 150 and 170 are 20 apart, under the 50 of half a height, so they form one row,
    // read left to right. Sorting by y alone would put bottomRight before bottomLeft.
    for (Button* wanted : {&bottomLeft, &bottomRight, &topLeft, &topRight, &bottomLeft}) {
        engine.input().QueueKey("Tab");
        engine.Step(0.01);
        EXPECT_EQ(engine.keyboard().focused(), wanted) << wanted->node().name();
    }
}

TEST(Keyboard, HintsShowAfterAKeyAndHideOnTheNextMouseMove) {
    Keys k;
    EXPECT_FALSE(k.HintShown());
    // This key is bound to nothing here; pressing it is enough to switch to keyboard mode.
    k.Key("x");
    EXPECT_TRUE(k.HintShown());
    EXPECT_TRUE(k.engine.keyboard().keyboardMode());
    k.engine.input().QueuePointerHover();
    k.engine.Step(0.01);
    EXPECT_FALSE(k.HintShown());
    EXPECT_FALSE(k.engine.keyboard().keyboardMode());
    // The hint never takes a press meant for its button.
    k.Key("x");
    Vec2 onHint = k.left.node().Find(Keyboard::kHintNode)->ScreenRect().Center();
    k.engine.input().QueuePointerDown(onHint);
    k.engine.Step(0.01);
    k.engine.input().QueuePointerUp(onHint);
    k.engine.Step(0.01);
    EXPECT_EQ(k.leftClicks, 1);
}

}  // namespace
}  // namespace engine
