#pragma once
// Delayed calls on the main loop, owned by a screen component: they die with it.
#include <functional>

#include "engine/behaviour.h"

namespace quiz {

class Timer {
  public:
    using Task = std::function<void()>;
    // Runs `task` once, `delay` seconds of game time from now, on `behaviour`'s task list. A delay of 0
    // runs it on the next frame, never at once. Without a behaviour nothing is scheduled.
    static void Schedule(engine::Behaviour* behaviour, double delay, Task task);
    // The behaviour of the last call; none once it is gone.
    static engine::Behaviour* behaviour();
};

}  // namespace quiz
