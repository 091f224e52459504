/*
 * Connect adds a slot with a fresh id to a shared state block, and the Connection it returns holds
 * that id and only a weak pointer to the block. Raise walks the same slots by index. A disconnect
 * just empties its slot, and the outermost Raise sweeps the empty ones out at its end.
 */
#pragma once
// A list of listeners. Listeners may connect or disconnect while the event is raised: those added during
// a raise are called from the next raise on. A Connection disconnects when it goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    // The exchange leaves the source empty for certain, so one disconnect never runs from two
    // Connections.
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    ~Connection() { Disconnect(); }
    void Disconnect() {
        if (auto fn = std::exchange(disconnect_, nullptr)) fn();
    }

  private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        auto id = ++state_->nextId;
        state_->slots.push_back({id, std::move(fn)});
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            // Does nothing once the event is gone, so a Connection may outlive its Event.
            if (auto state = weak.lock()) {
                for (auto& slot : state->slots) {
                    if (slot.id == id) slot.fn = nullptr;
                }
            }
        });
    }

    void Raise(Args... args) {
        auto state = state_;  // a listener may destroy the owner of this event
        std::size_t count = state->slots.size();
        ++state->raising;
        for (std::size_t i = 0; i < count && i < state->slots.size(); ++i) {
            // Calls a copy: the listener may empty its own slot, or connect another and make the
            // vector move.
            if (auto fn = state->slots[i].fn) fn(args...);
        }
        // A nested raise must not erase, as the outer one still counts on its indexes.
        if (--state->raising == 0) {
            std::erase_if(state->slots, [](const Slot& slot) { return !slot.fn; });
        }
    }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (auto& slot : state_->slots) n += slot.fn ? 1 : 0;
        return n;
    }

  private:
    struct Slot {
        std::uint64_t id;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::vector<Slot> slots;
        std::uint64_t nextId = 0;
        int raising = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
