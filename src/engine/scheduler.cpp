/*
 * Keeps one entry for each started task or delayed call and runs it on game time. StartTask runs a
 * coroutine up to its first wait, which reaches SuspendCurrent through the thread's running
 * scheduler and records there where and when to go on. RunDue then resumes the due entries in
 * order, through Resume, with the clock set back to the due time of a timed entry. An entry leaves
 * the map through Finish, which also destroys its coroutine frame; one stopped while it runs is
 * only marked until control returns.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"

namespace engine {
namespace {
// Due times are sums of seconds; a frame that lands on one up to rounding counts as reaching it.
constexpr double kEpsilon = 1e-9;
// Set only while Resume runs a coroutine, so that a wait can find its scheduler without being
// passed one.
thread_local Scheduler* tRunning = nullptr;
}  // namespace

bool TaskHandle::running() const {
    return id != 0 && Engine::Get().scheduler().IsRunning(*this);
}

Scheduler::~Scheduler() {
    // Destructors of task locals may call Stop, which must not alter the map this loop walks.
    auto entries = std::move(entries_);
    for (auto& [id, entry] : entries) {
        if (entry->top) entry->top.destroy();
    }
}

TaskHandle Scheduler::StartTask(Behaviour* owner, Task task) {
    auto top = task.Release();
    if (!top) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++nextId_;
    entry->owner = owner;
    entry->isTask = true;
    entry->top = top;
    entry->resumePoint = top;
    entry->armedFrame = frame_;
    Entry& ref = *entry;
    entries_.emplace(ref.id, std::move(entry));
    // Taken before Resume: a task that ends without waiting is finished there, and `ref` then
    // dangles.
    TaskHandle handle{ref.id};
    Resume(ref, logicalNow_);
    return handle;
}

TaskHandle Scheduler::Schedule(Behaviour* owner, double delay, std::function<void()> fn) {
    auto entry = std::make_unique<Entry>();
    entry->id = ++nextId_;
    entry->owner = owner;
    entry->call = std::move(fn);
    // Counts from the running entry's due time: a call due at 2.0 but run at 2.3 that schedules
    // 0.5 gets 2.5, not 2.8.
    entry->due = logicalNow_ + std::max(0.0, delay);
    entry->armedFrame = frame_;
    TaskHandle handle{entry->id};
    entries_.emplace(entry->id, std::move(entry));
    return handle;
}

// Saves and restores the outer state because resumes nest: a running task may start another.
void Scheduler::Resume(Entry& entry, double logicalTime) {
    Scheduler* previousScheduler = tRunning;
    Entry* previous = current_;
    double previousNow = logicalNow_;
    tRunning = this;
    current_ = &entry;
    logicalNow_ = logicalTime;
    entry.running = true;
    // This may be an inner awaited task, while `top` is the outermost; only `top` being done ends
    // the entry.
    entry.resumePoint.resume();
    entry.running = false;
    current_ = previous;
    logicalNow_ = previousNow;
    tRunning = previousScheduler;
    if (entry.cancelled || entry.top.done()) Finish(entry.id);
}

void Scheduler::Finish(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    auto entry = std::move(it->second);
    entries_.erase(it);
    // Destroying the frame may run destructors that call back into the scheduler: the entry is out first.
    if (entry->top) entry->top.destroy();
}

// A running coroutine cannot be destroyed under itself, so it is marked and Resume finishes it at
// its next wait or end.
void Scheduler::Stop(TaskHandle handle) {
    auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    it->second->cancelled = true;
    if (!it->second->running) Finish(handle.id);
}

void Scheduler::StopAll(const Behaviour* owner) {
    // Finish erases from the map, so the ids are gathered first.
    std::vector<std::uint64_t> ids;
    for (auto& [id, entry] : entries_) {
        if (entry->owner == owner) {
            entry->cancelled = true;
            if (!entry->running) ids.push_back(id);
        }
    }
    for (auto id : ids) Finish(id);
}

bool Scheduler::IsRunning(TaskHandle handle) const {
    auto it = entries_.find(handle.id);
    return it != entries_.end() && !it->second->cancelled;
}

void Scheduler::RunDue(double now, std::uint64_t frame) {
    SetFrameTime(now, frame);
    std::vector<std::pair<double, std::uint64_t>> due;
    for (auto& [id, entry] : entries_) {
        if (entry->cancelled || entry->running || entry->armedFrame >= frame) continue;
        bool timed = !entry->isTask || entry->wait == detail::WaitKind::Time;
        if (timed && entry->due > now + kEpsilon) continue;
        due.emplace_back(entry->due, id);
    }
    // Equal due times fall back to the id, which is the order of starting.
    std::sort(due.begin(), due.end());
    for (auto& [key, id] : due) {
        // Looked up again, since an entry run earlier in this pass may have stopped this one.
        auto it = entries_.find(id);
        if (it == entries_.end()) continue;
        Entry& entry = *it->second;
        if (entry.cancelled || entry.running || entry.armedFrame >= frame) continue;
        if (!entry.isTask) {
            auto fn = std::move(entry.call);
            // Keeps a Stop made inside the call from freeing the entry early.
            entry.running = true;
            logicalNow_ = entry.due;
            fn();
            logicalNow_ = now;
            Finish(id);
            continue;
        }
        // Still waiting: the entry stays as it is and is asked again next frame.
        if (entry.wait == detail::WaitKind::While && entry.pred && entry.pred()) continue;
        Resume(entry, entry.wait == detail::WaitKind::Time ? entry.due : now);
    }
    logicalNow_ = now;
}

double Scheduler::NextDueTime(double now) const {
    double next = kNever;
    for (auto& [id, entry] : entries_) {
        if (entry->cancelled) continue;
        bool timed = !entry->isTask || entry->wait == detail::WaitKind::Time;
        next = std::min(next, timed ? entry->due : now);
    }
    return next;
}

namespace detail {
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds, std::function<bool()> pred) {
    Scheduler* scheduler = tRunning;
    if (scheduler == nullptr || scheduler->current_ == nullptr) {
        std::fputs("engine: a task waited without being started by StartTask\n", stderr);
        std::abort();
    }
    auto& entry = *scheduler->current_;
    entry.resumePoint = h;
    entry.wait = kind;
    entry.pred = std::move(pred);
    // Bars the entry from RunDue until a later frame, even when its due time has already passed.
    entry.armedFrame = scheduler->frame_;
    entry.due =
        kind == WaitKind::Time ? scheduler->logicalNow_ + std::max(0.0, seconds) : scheduler->logicalNow_;
}
}  // namespace detail

}  // namespace engine
