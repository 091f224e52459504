#pragma once
// Timed tasks are C++20 coroutines. A task runs at once until its first wait when it is started with
// Behaviour::StartTask, and belongs to that behaviour: it ends when stopped or when its owner goes.
//
//   engine::Task Blink(Image& image) {
//       for (;;) {
//           image.SetColor(red);
//           co_await engine::Wait(0.5);
//           image.SetColor(white);
//           co_await engine::Wait(0.5);
//       }
//   }
//
// A wait resumes at the first frame whose game time reaches its due time, and the next wait counts from
// that due time, not from the frame's time: a chain of waits does not drift. A task may co_await another
// Task, which then runs as part of it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            if (auto next = h.promise().continuation) return next;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Task() {
        if (handle_) handle_.destroy();
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, nullptr); }

    // Awaiting a task runs it inside the awaiting one; the awaiter continues when it has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

namespace detail {
enum class WaitKind { Time, NextFrame, While };
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds, std::function<bool()> pred);
}  // namespace detail

struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, detail::WaitKind::Time, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, detail::WaitKind::NextFrame, 0, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitWhileAwaiter {
    std::function<bool()> pred;
    bool await_ready() const { return !pred(); }
    void await_suspend(std::coroutine_handle<> h) {
        detail::SuspendCurrent(h, detail::WaitKind::While, 0, std::move(pred));
    }
    void await_resume() const noexcept {}
};

// Game-time seconds from the current due time (a negative or zero wait still waits for the next frame).
inline WaitAwaiter Wait(double seconds) {
    return {seconds};
}
inline NextFrameAwaiter NextFrame() {
    return {};
}
// Checked once a frame; goes on in the first frame in which `pred` is false (at once when it already is).
// The predicate must be a named object that outlives the wait: GCC 12 destroys a lambda made inside a
// co_await expression twice when it owns what it captured, so temporaries are refused.
//   auto answered = [this] { return isAnswerSelected; };
//   co_await engine::WaitUntil(answered);
template <class Pred>
WaitWhileAwaiter WaitWhile(Pred& pred) {
    return {[&pred] { return static_cast<bool>(pred()); }};
}
template <class Pred>
WaitWhileAwaiter WaitUntil(Pred& pred) {
    return {[&pred] { return !pred(); }};
}
template <class Pred>
WaitWhileAwaiter WaitWhile(const Pred&&) = delete;
template <class Pred>
WaitWhileAwaiter WaitUntil(const Pred&&) = delete;

// Names a started task or delayed call; empty when nothing was started.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    // Whether the task or call is still pending or running.
    bool running() const;
};

}  // namespace engine
