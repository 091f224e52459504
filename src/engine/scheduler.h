#pragma once
// Runs the tasks and delayed calls of every behaviour on game time. Entries are run in the order of their
// due times; an entry started or re-armed in a frame never runs again in that same frame, so a call
// scheduled with delay 0 runs on the next frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/task.h"

namespace engine {

class Behaviour;

class Scheduler {
  public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    TaskHandle StartTask(Behaviour* owner, Task task);
    TaskHandle Schedule(Behaviour* owner, double delay, std::function<void()> fn);
    void Stop(TaskHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(TaskHandle handle) const;

    // Runs everything due at `now` (game time) in frame `frame`.
    void RunDue(double now, std::uint64_t frame);
    // The earliest due time of a timed wait or call; kNever when none; `now` when something waits per frame.
    double NextDueTime(double now) const;
    // The game time that new waits and calls count from: the due time of the entry being run, else now.
    double logicalNow() const { return logicalNow_; }
    void SetFrameTime(double now, std::uint64_t frame) {
        logicalNow_ = now;
        frame_ = frame;
    }
    std::size_t pendingCount() const { return entries_.size(); }

  private:
    friend void detail::SuspendCurrent(std::coroutine_handle<>, detail::WaitKind, double,
                                       std::function<bool()>);
    struct Entry {
        std::uint64_t id = 0;
        Behaviour* owner = nullptr;
        bool isTask = false;
        std::function<void()> call;
        Task::Handle top;
        std::coroutine_handle<> resumePoint;
        detail::WaitKind wait = detail::WaitKind::Time;
        double due = 0;
        std::function<bool()> pred;
        std::uint64_t armedFrame = 0;
        bool cancelled = false;
        bool running = false;
    };
    void Resume(Entry& entry, double logicalTime);
    void Finish(std::uint64_t id);

    std::unordered_map<std::uint64_t, std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 0;
    std::uint64_t frame_ = 0;
    double logicalNow_ = 0;
    Entry* current_ = nullptr;
};

}  // namespace engine
