/*
 * Runs the app frame by frame: Step advances the clock, handles input, starts and updates
 * behaviours, runs due scheduled work and tweens, and only then deletes queued nodes and swaps the
 * scene. Behaviours sit in a flat list that may change while it is walked, so removal blanks an
 * entry and the end of the frame sweeps it out. Presses go from HitTest to the nearest handler up
 * the tree, with weak handles to notice nodes that die in between. NextWakeTime and NextEventTime
 * tell how long the app may rest.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/walk.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
// How far a press must move before an ancestor that wants drags takes it over (logical pixels).
constexpr float kDragThreshold = 24;
}  // namespace

Engine::Engine() : root_(std::make_unique<Node>("Root")) {
    // Engines may nest: the newest is current and its destructor hands the place back, so they
    // must be destroyed in reverse order.
    previous_ = gCurrent;
    gCurrent = this;
    root_->SetPivot({0, 0});
    root_->SetSize({kLogicalWidth, kLogicalHeight});
}

Engine::~Engine() {
    // The tree goes while gCurrent still points here, because ~Behaviour unregisters itself and
    // stops its tasks through Engine::Get.
    root_->NotifyDestroy();
    root_.reset();
    gCurrent = previous_;
}

Engine& Engine::Get() {
    // Needs a live engine; code that may run without one asks Exists first.
    return *gCurrent;
}
bool Engine::Exists() {
    return gCurrent != nullptr;
}

void Engine::Register(Behaviour* behaviour) {
    behaviours_.push_back(behaviour);
}

void Engine::Unregister(Behaviour* behaviour) {
    for (auto& b : behaviours_) {
        // Blanked, not erased: a loop over the list may be running, and erasing would shift its
        // indices.
        if (b == behaviour) b = nullptr;
    }
}

void Engine::QueueDestroy(Node* node) {
    destroyQueue_.push_back(node);
}

void Engine::Step(double dt) {
    // Written this way round so that NaN, which fails the comparison, becomes 0 as well.
    if (!(dt >= 0)) dt = 0;
    dt = std::min(dt, kMaxFrameSeconds);
    double scaled = dt * std::max(0.0f, timeScale);
    ++frame_;
    time_ += scaled;
    scheduler_.SetFrameTime(time_, frame_);
    ProcessInput();
    RunStarts();
    RunUpdates(static_cast<float>(scaled));
    scheduler_.RunDue(time_, frame_);
    tweens_.Update(time_, frame_);
    FlushDestroyed();
    ApplySceneChange();
    keyboard_.Update();
    std::erase(behaviours_, nullptr);
}

void Engine::ProcessInput() {
    input_.back_ = false;
    input_.down_ = false;
    input_.up_ = false;
    input_.keys_.clear();
    input_.text_.clear();
    // Taken out whole, so events queued by a handler wait for the next frame.
    auto events = std::move(input_.queue_);
    input_.queue_.clear();
    for (auto& event : events) {
        switch (event.kind) {
            case Input::Kind::Back:
                input_.back_ = true;
                break;
            case Input::Kind::Text:
                if (!keyboard_.Type(event.key)) input_.text_ += event.key;
                break;
            case Input::Kind::Key: {
                // A key a focused text field owns is for the field alone.
                std::string key = NormalizeKey(event.key);
                if (!keyboard_.FieldOwns(key)) input_.keys_.push_back(key);
                keyboard_.Press(key);
                break;
            }
            case Input::Kind::Hover:
                keyboard_.PointerUsed();
                break;
            default:
                if (event.kind == Input::Kind::PointerDown) keyboard_.PointerUsed();
                DispatchPointer(event);
                break;
        }
    }
}

namespace {
PointerHandler* HandlerAt(Node* node, bool wantDrag) {
    // The nearest match wins, starting with the node itself, so a button inside a scrolling page
    // gets the press before the page's view does.
    for (Node* n = node; n != nullptr; n = n->parent()) {
        for (auto& c : n->components()) {
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h != nullptr && (!wantDrag || h->WantsDrag()))
                return h;
        }
    }
    return nullptr;
}
bool IsUnder(Node* node, const Node& ancestor) {
    for (Node* n = node; n != nullptr; n = n->parent()) {
        if (n == &ancestor) return true;
    }
    return false;
}
}  // namespace

void Engine::DispatchPointer(const Input::Event& event) {
    Vec2 p = event.position;
    input_.position_ = p;
    bool alive = pressed_ != nullptr && !pressAlive_.expired();
    switch (event.kind) {
        case Input::Kind::PointerDown: {
            input_.down_ = true;
            input_.held_ = true;
            auto hits = HitTest(p);
            // The node hit is kept apart from its handler, because a later search for a drag
            // handler climbs from the node again.
            pressNode_ = hits.empty() ? nullptr : hits.front();
            pressNodeAlive_ = pressNode_ ? pressNode_->Weak() : std::weak_ptr<const void>{};
            pressed_ = pressNode_ ? HandlerAt(pressNode_, false) : nullptr;
            pressAlive_ = pressed_ ? pressed_->Weak() : std::weak_ptr<const void>{};
            keyboard_.PointerPressed(pressed_);
            dragging_ = false;
            pressStart_ = p;
            lastPointer_ = p;
            if (pressed_) pressed_->OnPointerDown(p);
            break;
        }
        case Input::Kind::PointerMove: {
            if (dragging_ && alive) {
                pressed_->OnDrag(p, p - lastPointer_);
            } else if (input_.held_ && !dragging_ && pressNode_ && !pressNodeAlive_.expired()) {
                Vec2 d = p - pressStart_;
                // A move of (15, 20) has length 25 and is enough; if no ancestor wants drags, the
                // press stays with its handler.
                if (std::hypot(d.x, d.y) >= kDragThreshold) {
                    if (auto* drag = HandlerAt(pressNode_, true)) {
                        // The handler that loses the press gets no OnPointerUp later, so this is
                        // how it learns that the press is over.
                        if (alive && drag != pressed_) pressed_->OnPointerCancel();
                        pressed_ = drag;
                        pressAlive_ = drag->Weak();
                        dragging_ = true;
                        // Begins where the press began and then reports the whole way, so the
                        // distance spent reaching the threshold is not lost.
                        drag->OnBeginDrag(pressStart_);
                        drag->OnDrag(p, p - pressStart_);
                    }
                }
            }
            lastPointer_ = p;
            break;
        }
        case Input::Kind::PointerUp: {
            input_.up_ = true;
            input_.held_ = false;
            if (alive) {
                if (dragging_) {
                    pressed_->OnEndDrag(p);
                } else {
                    auto hits = HitTest(p);
                    // A release over a child, such as a button's label, counts as inside.
                    bool inside = !hits.empty() && IsUnder(hits.front(), pressed_->node());
                    pressed_->OnPointerUp(p, inside);
                }
            }
            pressed_ = nullptr;
            pressNode_ = nullptr;
            dragging_ = false;
            break;
        }
        default:
            break;
    }
}

void Engine::RunStarts() {
    // Indexed up to a fixed count: a hook may add behaviours, which can reallocate the list, and
    // those wait for a later frame.
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b == nullptr || b->started_ || b->destroyed_ || !b->node().activeInHierarchy()) continue;
        b->started_ = true;
        b->Start();
    }
}

void Engine::RunUpdates(float dt) {
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b == nullptr || !b->started_ || b->destroyed_ || !b->node().activeInHierarchy()) continue;
        b->Update(dt);
    }
}

void Engine::SetAppPaused(bool paused) {
    appPaused_ = paused;
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // started_ is not asked for, so an active behaviour still waiting for its Start hears of
        // the pause too.
        if (b == nullptr || b->destroyed_ || !b->node().activeInHierarchy()) continue;
        b->OnAppPause(paused);
    }
}

void Engine::CloseApp() {
    std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b == nullptr || b->destroyed_ || !b->node().activeInHierarchy()) continue;
        b->OnAppQuit();
    }
    Quit();
}

void Engine::DestroyNow(Node& node) {
    node.NotifyDestroy();
    if (Node* parent = node.parent()) parent->DetachChild(node);  // the returned owner deletes it here
}

void Engine::FlushDestroyed() {
    // Destroying may queue further nodes, hence the loop until the queue stays empty.
    while (!destroyQueue_.empty()) {
        std::vector<std::pair<Node*, std::weak_ptr<const void>>> batch;
        for (Node* n : destroyQueue_) batch.emplace_back(n, std::weak_ptr<const void>{});
        destroyQueue_.clear();
        // A node queued with one of its ancestors dies with it: take the handles before deleting any.
        for (auto& [node, alive] : batch) alive = node->Weak();
        for (auto& [node, alive] : batch) {
            // Also covers a node queued twice: its first deletion expires the second handle. The
            // root is never deleted here.
            if (!alive.expired() && node != root_.get()) DestroyNow(*node);
        }
    }
}

void Engine::ApplySceneChange() {
    if (scenes_.pending_ < 0) return;
    // Cleared first, so a scene requested by the builder or a listener is kept for the next frame.
    int index = std::exchange(scenes_.pending_, -1);
    std::vector<Node*> doomed;
    for (auto& child : root_->children()) {
        if (!child->persistent()) doomed.push_back(child.get());
    }
    // The hooks of all doomed nodes run before the first is detached, so they can still reach one
    // another.
    for (Node* node : doomed) node->NotifyDestroy();
    for (Node* node : doomed) root_->DetachChild(*node);
    FlushDestroyed();
    // A press held across the change is dropped; its release then reaches no handler.
    pressed_ = nullptr;
    pressNode_ = nullptr;
    dragging_ = false;
    scenes_.current_ = index;
    if (auto it = scenes_.builders_.find(index); it != scenes_.builders_.end()) it->second(*root_);
    scenes_.loaded.Raise(index);
    keyboard_.Refresh();
}

double Engine::NextWakeTime() const {
    if (input_.hasQueued() || scenes_.loadPending() || !destroyQueue_.empty()) return time_;
    if (tweens_.animating(time_)) return time_;
    for (Behaviour* b : behaviours_) {
        if (b == nullptr || b->destroyed_) continue;
        if (!b->started_ && b->node().activeInHierarchy()) return time_;
        if (b->animatesEveryFrame && b->node().activeInHierarchy()) return time_;
    }
    return std::min(scheduler_.NextDueTime(time_), tweens_.NextEventTime(time_));
}

double Engine::NextEventTime() const {
    if (input_.hasQueued() || scenes_.loadPending() || !destroyQueue_.empty()) return time_;
    // Running tweens and animatesEveryFrame are left out here, unlike in NextWakeTime, so the
    // result is the next moment something is due, not the next frame to draw.
    for (Behaviour* b : behaviours_) {
        if (b != nullptr && !b->destroyed_ && !b->started_ && b->node().activeInHierarchy()) return time_;
    }
    return std::min(scheduler_.NextDueTime(time_), tweens_.NextEventTime(time_));
}

std::vector<Node*> Engine::HitTest(Vec2 point) const {
    std::vector<Node*> hits;
    WalkActive(*root_, [&](Node& node, const Placement& p) {
        if (!p.raycasts) return false;
        if (p.screen.Contains(point) && p.clip.Contains(point)) {
            for (auto& c : node.components()) {
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->raycastTarget) {
                    hits.push_back(&node);
                    break;
                }
            }
        }
        return true;
    });
    // Reversed so that the node walked last comes first; DispatchPointer takes the front one as
    // pressed.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void Engine::RefreshPhrases() {
    // Walks the children directly rather than through WalkActive, so texts in inactive nodes are
    // refreshed too.
    std::function<void(Node&)> visit = [&](Node& node) {
        for (auto& c : node.components()) {
            if (auto* text = dynamic_cast<Text*>(c.get())) text->RefreshPhrase();
        }
        for (std::size_t i = 0; i < node.children().size(); ++i) visit(*node.children()[i]);
    };
    visit(*root_);
}

}  // namespace engine
