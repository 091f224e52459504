/*
 * Hands delayed tasks to the behaviour that owns them and remembers the last owner, with a weak
 * pointer telling whether it still exists.
 */
#include "ui/timer.h"

#include <memory>

namespace quiz {
namespace {
engine::Behaviour* gLast = nullptr;
std::weak_ptr<const void> gLastAlive;
}  // namespace

void Timer::Schedule(engine::Behaviour* behaviour, double delay, Task task) {
    if (behaviour == nullptr) return;
    gLast = behaviour;
    gLastAlive = behaviour->Weak();
    behaviour->Schedule(delay, std::move(task));
}

engine::Behaviour* Timer::behaviour() {
    return gLastAlive.expired() ? nullptr : gLast;
}

}  // namespace quiz
