#pragma once
// A component with lifecycle hooks that owns its timed work. Hooks, in order: Awake when added,
// Start before its first frame (once it is active), Update every frame while active, OnAppPause when the
// app goes to the background (true) or returns (false), OnAppQuit when the player closes the app (its
// window) while it is active, OnDestroy when it is destroyed. Destroying a
// behaviour — or its node, or its scene — ends every task and delayed call it started.
#include <functional>

#include "engine/node.h"
#include "engine/task.h"

namespace engine {

class Behaviour : public Component {
  public:
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void OnAppPause(bool /*paused*/) {}
    // The last chance to keep what the player would lose: the app's loop ends after this frame.
    virtual void OnAppQuit() {}
    virtual void OnDestroy() {}

    // Starts `task` now; it runs until its first wait before this returns.
    TaskHandle StartTask(Task task);
    // Stops one task or delayed call of this behaviour; an empty or finished handle does nothing.
    void StopTask(TaskHandle& handle);
    // Stops every task and every pending delayed call of this behaviour.
    void StopAllTasks();
    // Calls `fn` `delay` seconds of game time from now; a delay of 0 runs on the next frame, never at once.
    TaskHandle Schedule(double delay, std::function<void()> fn);

    bool started() const { return started_; }
    // Behaviours that change something every frame in Update set this, so the idle app keeps drawing.
    bool animatesEveryFrame = false;

  protected:
    void OnAttached() override;

  private:
    friend class Engine;
    friend class Node;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
