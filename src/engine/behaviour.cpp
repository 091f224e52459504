/*
 * Ties a component to the current engine: attaching registers it for the frame hooks, its timed
 * work goes to the engine's scheduler with the behaviour as owner, and destruction undoes both.
 */
#include "engine/behaviour.h"

#include "engine/engine.h"

namespace engine {

Behaviour::~Behaviour() {
    if (!Engine::Exists()) return;
    auto& engine = Engine::Get();
    engine.Unregister(this);
    engine.scheduler().StopAll(this);
}

void Behaviour::OnAttached() {
    if (Engine::Exists()) Engine::Get().Register(this);
    Awake();
}

TaskHandle Behaviour::StartTask(Task task) {
    // The empty handle says that nothing was started; StopTask accepts it.
    if (destroyed_ || !Engine::Exists()) return {};
    return Engine::Get().scheduler().StartTask(this, std::move(task));
}

void Behaviour::StopTask(TaskHandle& handle) {
    if (handle && Engine::Exists()) Engine::Get().scheduler().Stop(handle);
    handle = {};
}

void Behaviour::StopAllTasks() {
    if (Engine::Exists()) Engine::Get().scheduler().StopAll(this);
}

TaskHandle Behaviour::Schedule(double delay, std::function<void()> fn) {
    if (destroyed_ || !Engine::Exists()) return {};
    return Engine::Get().scheduler().Schedule(this, delay, std::move(fn));
}

}  // namespace engine
