#pragma once
// The frame step. One clock drives everything in a fixed order each frame:
//   input → start hooks → updates → due tasks and delayed calls → tweens → destruction and scene change.
// Lists that change while they are walked leave their new entries for the next frame. The same step runs
// with a window or headless.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/keyboard.h"
#include "engine/node.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/widgets.h"

namespace engine {

// Screens addressed by index. A load takes effect at the end of the frame in which it was asked for.
class Scenes {
  public:
    using Builder = std::function<void(Node& root)>;
    void Register(int index, Builder builder) { builders_[index] = std::move(builder); }
    // Replaces the current screen at the end of this frame (the last request of a frame wins).
    void Load(int index) { pending_ = index; }
    int current() const { return current_; }
    bool loadPending() const { return pending_ >= 0; }
    // Raised after a new screen's builder has run, with its index.
    Event<int> loaded;

  private:
    friend class Engine;
    std::map<int, Builder> builders_;
    int pending_ = -1;
    int current_ = -1;
};

class Engine {
  public:
    static constexpr float kLogicalWidth = 1080;
    static constexpr float kLogicalHeight = 1920;
    // Longest frame that counts: a stall or a return from the background never jumps timers further.
    static constexpr double kMaxFrameSeconds = 1.0 / 3.0;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the latest one created that still lives).
    static Engine& Get();
    static bool Exists();

    Node& root() { return *root_; }
    Input& input() { return input_; }
    Keyboard& keyboard() { return keyboard_; }
    Scenes& scenes() { return scenes_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }

    // One frame of `dt` seconds of real time (clamped, then scaled by timeScale).
    void Step(double dt);
    double time() const { return time_; }
    std::uint64_t frame() const { return frame_; }
    float timeScale = 1;
    // Frames per second the window draws at most while something moves; 0 leaves the window's default.
    int targetFrameRate = 0;

    // The app went to the background (true) or came back (false): OnAppPause of every behaviour.
    void SetAppPaused(bool paused);
    bool appPaused() const { return appPaused_; }

    // Game time at which something is next due; time() when something must be drawn every frame.
    double NextWakeTime() const;
    // Like NextWakeTime, but running animations do not count, only when a tween starts or ends: headless
    // runs may step straight to it.
    double NextEventTime() const;

    // Nodes under a point, top-most first. Inactive nodes, nodes under a group that blocks raycasts,
    // graphics without raycastTarget and points clipped away are left out.
    std::vector<Node*> HitTest(Vec2 point) const;

    // Re-reads every text bound to a phrase (after the language changed).
    void RefreshPhrases();

    // Asked by the game (the quit dialog); the app's loop ends after the frame.
    void Quit() { quitRequested_ = true; }
    // The player closed the app (its window): OnAppQuit of every active behaviour, then Quit.
    void CloseApp();
    bool quitRequested() const { return quitRequested_; }

    // Bookkeeping of the behaviours (called by Behaviour).
    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    void QueueDestroy(Node* node);

  private:
    void ProcessInput();
    void DispatchPointer(const Input::Event& event);
    void RunStarts();
    void RunUpdates(float dt);
    void FlushDestroyed();
    void ApplySceneChange();
    void DestroyNow(Node& node);

    std::unique_ptr<Node> root_;
    Input input_;
    Keyboard keyboard_{*this};
    Scenes scenes_;
    Scheduler scheduler_;
    TweenManager tweens_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Node*> destroyQueue_;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    bool appPaused_ = false;
    bool quitRequested_ = false;
    // The press in progress: the handler that took it and whether a drag took it over.
    std::weak_ptr<const void> pressAlive_;
    PointerHandler* pressed_ = nullptr;
    Node* pressNode_ = nullptr;
    std::weak_ptr<const void> pressNodeAlive_;
    bool dragging_ = false;
    Vec2 pressStart_{};
    Vec2 lastPointer_{};
    Engine* previous_ = nullptr;
};

}  // namespace engine
