/*
 * Drives tweens frame by frame on an Engine whose time the test advances itself, then reads the
 * tweened node or image back. Each test builds its own engine and starts tweens through the static
 * functions of Tween. It then moves the clock with RunFor or a single Step, so the expected values
 * depend on frame lengths as well as on durations. Callbacks capture locals by reference, so those
 * locals must live as long as the engine steps.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace engine {
namespace {

// The last step is cut to land on the end time. The 1e-9 slack keeps rounding from adding one
// more, nearly empty frame.
void RunFor(Engine& engine, double seconds, double frame = 1.0 / 60) {
    double end = engine.time() + seconds;
    while (engine.time() < end - 1e-9) engine.Step(std::min(frame, end - engine.time()));
}

TEST(Tweens, YoyoLoopsAfterADelayCompleteAtDelayPlusLoopsTimesDuration) {
    Engine engine;
    auto& image = engine.root().AddChild("n").Add<Image>();
    double completedAt = -1;
    Tween::Color(image, Color::White(0.7f), 0.5)
        .SetEase(Ease::Linear)
        .Loops(4, true)
        .Delay(0.5)
        .OnComplete([&] { completedAt = engine.time(); });
    RunFor(engine, 0.4);
    EXPECT_FLOAT_EQ(image.color().a, 1.0f);  // still in its delay
    RunFor(engine, 0.35);                    // t = 0.75: half way through the first loop
    EXPECT_NEAR(image.color().a, 0.85f, 0.01f);
    RunFor(engine, 0.5);  // t = 1.25: half way back
    EXPECT_NEAR(image.color().a, 0.85f, 0.01f);
    // t = 2.25, inside the fourth loop: the whole run takes 0.5 + 4 * 0.5 = 2.5 seconds.
    RunFor(engine, 1.0);
    EXPECT_LT(completedAt, 0);
    RunFor(engine, 0.3);
    // Completion is seen on the frame that reaches 2.5, so it may be up to one frame late but not
    // early.
    EXPECT_NEAR(completedAt, 2.5, 1.0 / 60 + 1e-9);
    EXPECT_GE(completedAt, 2.5 - 1e-9);
    EXPECT_FLOAT_EQ(image.color().a, 1.0f);  // an even number of yoyo loops ends where it began
}

TEST(Tweens, DefaultEaseIsOutQuadAndLinearIsLinear) {
    Engine engine;
    auto& a = engine.root().AddChild("a");
    auto& b = engine.root().AddChild("b");
    Tween::MoveLocalX(a, 100, 1);
    Tween::MoveLocalX(b, 100, 1).SetEase(Ease::Linear);
    // One frame of half the duration: out-quad gives 1 - 0.5 * 0.5 = 0.75 of the way, linear 0.5.
    RunFor(engine, 0.5, 0.5);
    EXPECT_NEAR(a.localX(), 75, 1e-3);
    EXPECT_NEAR(b.localX(), 50, 1e-3);
    RunFor(engine, 0.5, 0.5);
    EXPECT_FLOAT_EQ(a.localX(), 100);
    EXPECT_FLOAT_EQ(b.localX(), 100);
}

TEST(Tweens, EndlessLoopsNeverComplete) {
    Engine engine;
    auto& node = engine.root().AddChild("n");
    bool completed = false;
    Tween::Scale(node, {1.1f, 1.1f}, 0.5).Loops(TweenRef::kInfinite, true).OnComplete([&] {
        completed = true;
    });
    // Twenty loops of 0.5 and half of the next, which runs upwards, so the scale lies between 1
    // and 1.1.
    RunFor(engine, 10.25);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Tween::IsTweening(&node));
    EXPECT_GT(node.scale().x, 1.0f);
}

TEST(Tweens, KillStopsATargetsTweensWithoutCompletingThem) {
    Engine engine;
    auto& node = engine.root().AddChild("n");
    auto& other = engine.root().AddChild("o");
    int completions = 0;
    Tween::MoveLocalX(node, 100, 1).OnComplete([&] { ++completions; });
    Tween::MoveLocalY(node, 100, 1).OnComplete([&] { ++completions; });
    Tween::MoveLocalX(other, 100, 1).OnComplete([&] { ++completions; });
    RunFor(engine, 0.5);
    float x = node.localX();
    // Kill returns how many tweens it stopped: the two on this node, not the one on the other.
    EXPECT_EQ(Tween::Kill(&node), 2);
    RunFor(engine, 1);
    EXPECT_FLOAT_EQ(node.localX(), x);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(other.localX(), 100);
}

TEST(Tweens, KillWithCompleteJumpsToTheEnd) {
    Engine engine;
    auto& node = engine.root().AddChild("n");
    bool completed = false;
    Tween::MoveLocalX(node, 100, 1).OnComplete([&] { completed = true; });
    engine.Step(0.1);
    Tween::Kill(&node, true);
    EXPECT_FLOAT_EQ(node.localX(), 100);
    EXPECT_TRUE(completed);
}

TEST(Tweens, ACompletionMayStartATweenThatBeginsOnTheNextFrame) {
    Engine engine;
    auto& node = engine.root().AddChild("n");
    Tween::MoveLocalX(node, 100, 0.1).SetEase(Ease::Linear).OnComplete([&] {
        Tween::MoveLocalX(node, 0, 0.1).SetEase(Ease::Linear);
    });
    RunFor(engine, 0.1, 0.05);
    // Had the new tween already moved in the frame that started it, x would be below 100 here.
    EXPECT_FLOAT_EQ(node.localX(), 100);
    RunFor(engine, 0.05, 0.05);
    EXPECT_NEAR(node.localX(), 50, 1e-3);
    RunFor(engine, 0.05, 0.05);
    EXPECT_NEAR(node.localX(), 0, 1e-3);
}

TEST(Tweens, StartValueIsReadWhenTheDelayEnds) {
    Engine engine;
    auto& node = engine.root().AddChild("n");
    Tween::MoveLocalX(node, 100, 1).SetEase(Ease::Linear).Delay(0.5);
    engine.Step(0.1);
    node.SetLocalX(50);
    // t = 1.0, half way through the move: 50 + (100 - 50) * 0.5 = 75. A start read at creation
    // would give 50.
    RunFor(engine, 0.4 + 0.5, 0.05);
    EXPECT_NEAR(node.localX(), 75, 1e-3);
}

}  // namespace
}  // namespace engine
