/*
 * Pins down when delayed calls, coroutine tasks, tweens and node callbacks run relative to the
 * engine's frames, and when they stop. Game time advances only through Step, so results depend on
 * the frame lengths a test chooses and not on the real clock. Recorder notes the game time of
 * calls, and the coroutines at file level are started on it with StartTask. Several of them hold
 * references to locals of the test, which must outlive the last resume. Stopping a behaviour's
 * tasks or destroying its node drops its pending work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {

// Steps frames of `frame` seconds until `seconds` of game time have passed.
void RunFor(Engine& engine, double seconds, double frame = 1.0 / 60) {
    // The last step is cut short to land on the end time. The 1e-9 keeps a rounding remainder from
    // causing one more, nearly empty frame.
    double end = engine.time() + seconds;
    while (engine.time() < end - 1e-9) engine.Step(std::min(frame, end - engine.time()));
}

struct Recorder : Behaviour {
    std::vector<double> times;
    // This is the time of the frame, which can be later than the time the call was due.
    void Mark() { times.push_back(Engine::Get().time()); }
};

TEST(Schedule, ZeroDelayRunsOnTheNextFrameNeverAtOnce) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    engine.Step(0.01);
    rec.Schedule(0, [&] { rec.Mark(); });
    EXPECT_TRUE(rec.times.empty());
    engine.Step(0.01);
    ASSERT_EQ(rec.times.size(), 1u);
}

TEST(Schedule, ACallScheduledByACallWaitsForTheNextFrame) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    // The inner call has no delay, yet runs in the second frame. If it ran in the same one, a call
    // that keeps rescheduling itself with zero delay would never let the frame end.
    rec.Schedule(0, [&] {
        rec.Mark();
        rec.Schedule(0, [&] { rec.Mark(); });
    });
    engine.Step(0.01);
    EXPECT_EQ(rec.times.size(), 1u);
    engine.Step(0.01);
    EXPECT_EQ(rec.times.size(), 2u);
}

TEST(Schedule, RunsInTheFirstFrameThatReachesItsDueTime) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    rec.Schedule(0.5, [&] { rec.Mark(); });
    // Seven frames of 0.07 end at 0.49, just short of the due time. The next ends at 0.56, which
    // is where the call runs.
    RunFor(engine, 0.49, 0.07);
    EXPECT_TRUE(rec.times.empty());
    RunFor(engine, 0.1, 0.07);
    ASSERT_EQ(rec.times.size(), 1u);
    EXPECT_GE(rec.times[0], 0.5);
    EXPECT_LT(rec.times[0], 0.5 + 0.07);
}

Task Reveal(Recorder& rec, std::vector<double>& due) {
    co_await Wait(1.0);
    for (int i = 0; i < 4; ++i) {
        due.push_back(Engine::Get().scheduler().logicalNow());
        rec.Mark();
        co_await Wait(0.6);
    }
}

TEST(Tasks, AChainOfWaitsDoesNotDrift) {
    // Frames of an awkward length: each step would be late by up to a frame if waits counted from
    // the frame's time. They count from the due time instead.
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    std::vector<double> due;
    rec.StartTask(Reveal(rec, due));
    // The first wait ends in frame 23, at 1.035 s. Counting the next 0.6 s from there would give
    // 1.635, but the due time stays 1.6, so the lateness stays under one frame and does not add
    // up.
    RunFor(engine, 3.5, 0.045);
    ASSERT_EQ(rec.times.size(), 4u);
    const double expected[] = {1.0, 1.6, 2.2, 2.8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(due[i], expected[i], 1e-9);
        EXPECT_GE(rec.times[i], expected[i] - 1e-9);
        EXPECT_LT(rec.times[i], expected[i] + 0.045);
    }
}

Task Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await Wait(0.1);
    }
}

TEST(Tasks, StartRunsToTheFirstWaitAndStopEndsIt) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    int ticks = 0;
    TaskHandle handle = rec.StartTask(Forever(ticks));
    // The body has run up to its first Wait inside StartTask, before any frame. The next 0.3 s add
    // ticks at 0.1, 0.2 and 0.3, hence 4.
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(handle.running());
    RunFor(engine, 0.3);
    EXPECT_EQ(ticks, 4);
    rec.StopTask(handle);
    EXPECT_FALSE(handle);
    RunFor(engine, 0.3);
    EXPECT_EQ(ticks, 4);
}

TEST(Tasks, StopAllTasksAlsoCancelsPendingDelayedCalls) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    int ticks = 0;
    rec.StartTask(Forever(ticks));
    rec.Schedule(0.2, [&] { rec.Mark(); });
    rec.StopAllTasks();
    RunFor(engine, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(rec.times.empty());
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

Task StopsItself(Recorder& rec, int& after) {
    co_await Wait(0.1);
    // The coroutine is running at this point, and destroying one that is not suspended is
    // undefined behaviour, so its end has to wait for the next co_await.
    rec.StopAllTasks();
    ++after;  // the rest of this step still runs; the task ends at its next wait
    co_await Wait(0.1);
    ++after;
}

TEST(Tasks, ATaskMayStopItsOwnersTasks) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    int after = 0;
    rec.StartTask(StopsItself(rec, after));
    RunFor(engine, 0.5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

Task Inner(std::vector<int>& log) {
    log.push_back(1);
    co_await Wait(0.2);
    log.push_back(2);
}

Task Outer(std::vector<int>& log) {
    log.push_back(0);
    co_await Inner(log);
    log.push_back(3);
    // The log holds four entries here, so the wait goes on until the test pushes the fifth itself;
    // the next frame then logs 5.
    auto fifthEntry = [&] { return log.size() > 4; };
    co_await WaitUntil(fifthEntry);
    log.push_back(5);
}

Task WaitsOnShared(std::shared_ptr<int> flag, int& done) {
    auto raised = [flag] { return *flag > 0; };  // owns a reference of its own
    co_await WaitUntil(raised);
    done = 1;
}

TEST(Tasks, APredicateOwningWhatItCapturedIsReleasedOnce) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    auto flag = std::make_shared<int>(0);
    int done = 0;
    rec.StartTask(WaitsOnShared(flag, done));
    engine.Step(0.1);
    *flag = 1;
    engine.Step(0.1);
    EXPECT_EQ(done, 1);
    // Only the test's own pointer is left. A copy not destroyed with the task would keep the count
    // above 1, and one destroyed twice would drop it too far.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST(Tasks, NestedTasksAndWaitUntil) {
    Engine engine;
    auto& rec = engine.root().AddChild("n").Add<Recorder>();
    std::vector<int> log;
    rec.StartTask(Outer(log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    RunFor(engine, 0.25);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    log.push_back(4);
    engine.Step(0.01);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Lifetime, DestroyingANodeEndsItsTasksCallsAndTweens) {
    Engine engine;
    auto& node = engine.root().AddChild("doomed");
    auto& child = node.AddChild("child");
    auto& rec = child.Add<Recorder>();
    auto& image = child.Add<Image>();
    int ticks = 0;
    bool completed = false;
    rec.StartTask(Forever(ticks));
    rec.Schedule(0.5, [&] { rec.Mark(); });
    Tween::Color(image, Color::Black(), 1).OnComplete([&] { completed = true; });
    engine.Step(0.05);
    node.Destroy();
    EXPECT_NE(engine.root().Find("doomed"), nullptr);  // destruction waits for the end of the frame
    engine.Step(0.05);
    EXPECT_EQ(engine.root().Find("doomed"), nullptr);
    // The next tick was due at 0.1 s, just when this frame ends, so the count is read here and not
    // written as a fixed number.
    int ticksAtDeath = ticks;
    RunFor(engine, 2);
    EXPECT_EQ(ticks, ticksAtDeath);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
    EXPECT_EQ(engine.tweens().count(), 0u);
}

struct Lifecycle : Behaviour {
    // Not owned. OnDestroy still writes to it, so the log has to outlive the node.
    std::vector<std::string>* log;
    std::string name;
    Lifecycle(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void Awake() override { log->push_back(name + ".awake"); }
    void Start() override { log->push_back(name + ".start"); }
    void OnDestroy() override { log->push_back(name + ".destroy"); }
};

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    std::vector<std::string> log;  // outlives the engine, whose end destroys what is left
    Engine engine;
    int ticks = 0;
    engine.scenes().Register(0, [&](Node& root) {
        auto& n = root.AddChild("home");
        n.Add<Lifecycle>(&log, "home").StartTask(Forever(ticks));
    });
    engine.scenes().Register(1, [&](Node& root) { root.AddChild("play").Add<Lifecycle>(&log, "play"); });
    std::vector<int> loaded;
    auto connection = engine.scenes().loaded.Connect([&](int index) { loaded.push_back(index); });
    auto& services = engine.root().AddChild("services");
    services.SetPersistent(true);
    services.Add<Lifecycle>(&log, "services");

    engine.scenes().Load(0);
    engine.Step(0.01);
    EXPECT_EQ(engine.scenes().current(), 0);
    engine.Step(0.01);
    // Load only notes the request, and the old scene stays until the end of the next Step. There
    // home is destroyed before play is built, as the log shows.
    engine.scenes().Load(1);
    EXPECT_NE(engine.root().Find("home"), nullptr);
    engine.Step(0.01);
    EXPECT_EQ(engine.root().Find("home"), nullptr);
    EXPECT_NE(engine.root().Find("play"), nullptr);
    EXPECT_NE(engine.root().Find("services"), nullptr);
    int ticksAtLoad = ticks;
    RunFor(engine, 1);
    EXPECT_EQ(ticks, ticksAtLoad);
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    // Services has no destroy entry, because a persistent node stays when the scene is replaced.
    EXPECT_EQ(log, (std::vector<std::string>{"services.awake", "services.start", "home.awake", "home.start",
                                             "home.destroy", "play.awake", "play.start"}));
}

TEST(Lifecycle, StartWaitsUntilTheNodeIsActiveAndUpdateSkipsInactiveNodes) {
    struct Counter : Behaviour {
        int starts = 0, updates = 0;
        void Start() override { ++starts; }
        void Update(float) override { ++updates; }
    };
    Engine engine;
    auto& node = engine.root().AddChild("n");
    node.SetActive(false);
    auto& counter = node.Add<Counter>();
    engine.Step(0.01);
    EXPECT_EQ(counter.starts, 0);
    node.SetActive(true);
    engine.Step(0.01);
    engine.Step(0.01);
    EXPECT_EQ(counter.starts, 1);
    // Two active frames give two updates, so the frame that calls Start is not skipped.
    EXPECT_EQ(counter.updates, 2);
    node.SetActive(false);
    engine.Step(0.01);
    EXPECT_EQ(counter.updates, 2);
}

TEST(Frame, LongFramesAreClampedToAThirdOfASecond) {
    Engine engine;
    engine.Step(5);
    // RunFor still arrives with longer frames, since it loops on the engine's time and not on a
    // count of steps.
    EXPECT_NEAR(engine.time(), 1.0 / 3.0, 1e-12);
}

}  // namespace
}  // namespace engine
