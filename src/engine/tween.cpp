/*
 * Animates values by calling a setter with an eased progress on every update. The builders in
 * Tween pack a target, its weak handle and a `begin` function into a Setup and add it to the
 * engine's TweenManager; the TweenRef they return adjusts the tween by id. Update steps each live
 * tween: once the delay is over, `begin` reads the start value and returns the setter, which then
 * gets the progress until Finish applies the end value and runs the completion. Ended tweens are
 * only marked dead, and the next Update removes them.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/widgets.h"

namespace engine {
namespace {
constexpr double kEpsilon = 1e-9;
}

// Progress is clamped to 0..1, but the result is not: OutBack at 0.5 gives about 1.088 and InBack
// about -0.088, so setters must accept values beyond both ends.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Two parabolas that meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutBack: {
            constexpr float c = 1.70158f;
            float u = t - 1;
            return 1 + (c + 1) * u * u * u + c * u * u;
        }
        case Ease::InBack: {
            constexpr float c = 1.70158f;
            return (c + 1) * t * t * t - c * t * t;
        }
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(3.14159265f * t));
    }
    return t;
}

// --- TweenRef ---

TweenRef& TweenRef::Delay(double seconds) {
    // Ignored once the tween has begun, because its start value has been read by then.
    if (auto* item = manager_ ? manager_->Find(id_) : nullptr; item && !item->begun)
        item->delay = std::max(0.0, seconds);
    return *this;
}

TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* item = manager_ ? manager_->Find(id_) : nullptr) item->ease = ease;
    return *this;
}

TweenRef& TweenRef::Loops(int count, bool yoyo) {
    if (auto* item = manager_ ? manager_->Find(id_) : nullptr) {
        // Any negative count loops for ever, and 0 is raised to 1.
        item->loops = count < 0 ? kInfinite : std::max(1, count);
        item->yoyo = yoyo;
    }
    return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* item = manager_ ? manager_->Find(id_) : nullptr) item->onComplete = std::move(fn);
    return *this;
}

bool TweenRef::active() const {
    return manager_ != nullptr && manager_->Find(id_) != nullptr;
}

void TweenRef::Kill(bool complete) {
    if (auto* item = manager_ ? manager_->Find(id_) : nullptr) manager_->Finish(*item, complete);
}

// --- TweenManager ---

TweenRef TweenManager::Add(Setup setup, double now, std::uint64_t frame) {
    // Items are held by pointer, so an Item reference stays valid when a callback adds a tween and
    // the vector grows.
    auto item = std::make_unique<Item>();
    item->id = ++nextId_;
    item->setup = std::move(setup);
    item->created = now;
    item->createdFrame = frame;
    tweens_.push_back(std::move(item));
    return {this, nextId_};
}

// Dead items stay in the list until Update erases them, so they are skipped here; an old TweenRef
// then finds nothing.
TweenManager::Item* TweenManager::Find(std::uint64_t id) {
    for (auto& item : tweens_) {
        if (item->id == id && !item->dead) return item.get();
    }
    return nullptr;
}

void TweenManager::Finish(Item& item, bool complete) {
    if (item.dead) return;
    if (complete && !item.setup.alive.expired()) {
        // A tween completed during its delay has no setter yet, so it begins now in order to jump
        // to its end.
        if (!item.begun) {
            item.apply = item.setup.begin();
            item.begun = true;
        }
        // An even number of yoyo loops ends back at the start value: Loops(2, true) ends at 0,
        // Loops(3, true) at 1. An endless tween that is completed goes to 1.
        float end = item.yoyo && item.loops != TweenRef::kInfinite && item.loops % 2 == 0 ? 0.0f : 1.0f;
        if (item.apply) item.apply(Evaluate(item.ease, end));
    }
    // Marked before the callback runs, so a Kill of the same target from inside it cannot complete
    // this tween twice.
    item.dead = true;
    if (complete && item.onComplete) {
        auto fn = std::move(item.onComplete);
        fn();
    }
}

// Works out progress from the total elapsed time rather than adding up frame steps, so a long
// frame may skip whole loops without error. Created at 10 with delay 1, duration 2 and three yoyo
// loops, at 13.5 it has local time 2.5: loop 1, fraction 0.25, backwards, so progress 0.75. It
// finishes at 17.
void TweenManager::Step(Item& item, double now) {
    // Must come before any call to `begin` or `apply`, since the builders' functions hold plain
    // pointers to the target.
    if (item.setup.alive.expired()) {
        item.dead = true;  // the target went away: end quietly
        return;
    }
    double elapsed = now - item.created;
    if (elapsed < item.delay - kEpsilon) return;
    if (!item.begun) {
        item.apply = item.setup.begin();
        item.begun = true;
    }
    double local = elapsed - item.delay;
    double duration = item.setup.duration;
    bool finite = item.loops != TweenRef::kInfinite;
    if (duration <= 0 || (finite && local >= item.loops * duration - kEpsilon)) {
        // An endless tween without duration has no loop to divide by; it holds its end value and
        // stays alive.
        if (!finite) {
            if (item.apply) item.apply(Evaluate(item.ease, 1));
            return;
        }
        Finish(item, true);
        return;
    }
    double loop = std::floor(local / duration);
    double fraction = (local - loop * duration) / duration;
    bool backwards = item.yoyo && static_cast<long long>(loop) % 2 == 1;
    float progress = static_cast<float>(backwards ? 1 - fraction : fraction);
    // The ease is applied after the reversal, which is why backward loops retrace the same curve.
    if (item.apply) item.apply(Evaluate(item.ease, progress));
}

void TweenManager::Update(double now, std::uint64_t frame) {
    frame_ = frame;
    std::size_t count = tweens_.size();  // tweens started by a completion wait for the next frame
    // Goes by index, because a completion may append to the vector and would invalidate iterators.
    // Erasing waits until the loop is over for the same reason.
    for (std::size_t i = 0; i < count; ++i) {
        Item& item = *tweens_[i];
        if (!item.dead) Step(item, now);
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Item>& item) { return item->dead; });
}

// A tween not yet begun counts with its start and a begun finite one with its end: delay 1 and
// three loops of 2 created at 10 give 11, then 17. A begun endless tween adds nothing; `animating`
// reports that frames are needed meanwhile. Times already past are raised to `now`.
double TweenManager::NextEventTime(double now) const {
    double next = kNever;
    for (auto& item : tweens_) {
        if (item->dead) continue;
        double start = item->created + item->delay;
        if (!item->begun || start > now) {
            next = std::min(next, start);
        } else if (item->loops != TweenRef::kInfinite) {
            next = std::min(next, start + item->loops * item->setup.duration);
        }
    }
    return std::max(next, now);
}

bool TweenManager::animating(double now) const {
    for (auto& item : tweens_) {
        if (!item->dead && item->created + item->delay <= now + kEpsilon) return true;
    }
    return false;
}

int TweenManager::Kill(const void* target, bool complete) {
    int killed = 0;
    // Fixed before the loop, so tweens that a completion starts on the same target are not killed
    // too.
    std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Item& item = *tweens_[i];
        if (!item.dead && item.setup.target == target) {
            Finish(item, complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenManager::IsTweening(const void* target) const {
    for (auto& item : tweens_) {
        if (!item->dead && item->setup.target == target) return true;
    }
    return false;
}

// --- the builders ---

namespace Tween {
namespace {
// Counts from the scheduler's logical time, so a tween started by a task after a timed wait begins
// at that wait's due time, in step with the task's next waits.
TweenRef Start(const void* target, std::weak_ptr<const void> alive, double seconds,
               std::function<std::function<void(float)>()> begin) {
    auto& engine = Engine::Get();
    TweenManager::Setup setup{target, std::move(alive), std::max(0.0, seconds), std::move(begin)};
    return engine.tweens().Add(std::move(setup), engine.scheduler().logicalNow(), engine.frame());
}
// Does not clamp, so overshooting eases carry through: from 0 to 100 at 1.088 gives 108.8.
float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

TweenRef MoveLocalX(Node& node, float to, double seconds) {
    Node* n = &node;
    return Start(n, n->Weak(), seconds, [n, to] {
        // Read when the delay has passed, so the move starts from wherever the node is by then.
        float from = n->localX();
        return std::function<void(float)>([n, from, to](float t) { n->SetLocalX(Mix(from, to, t)); });
    });
}

TweenRef MoveLocalY(Node& node, float to, double seconds) {
    Node* n = &node;
    return Start(n, n->Weak(), seconds, [n, to] {
        float from = n->localY();
        return std::function<void(float)>([n, from, to](float t) { n->SetLocalY(Mix(from, to, t)); });
    });
}

// Writes both axes on each step, so it overrides a MoveLocalX or MoveLocalY running on the same
// node, whereas those two can run side by side.
TweenRef MoveLocal(Node& node, Vec2 to, double seconds) {
    Node* n = &node;
    return Start(n, n->Weak(), seconds, [n, to] {
        Vec2 from = n->position();
        return std::function<void(float)>([n, from, to](float t) {
            n->SetPosition({Mix(from.x, to.x, t), Mix(from.y, to.y, t)});
        });
    });
}

TweenRef Scale(Node& node, Vec2 to, double seconds) {
    Node* n = &node;
    return Start(n, n->Weak(), seconds, [n, to] {
        Vec2 from = n->scale();
        return std::function<void(float)>([n, from, to](float t) {
            n->SetScale(Vec2{Mix(from.x, to.x, t), Mix(from.y, to.y, t)});
        });
    });
}

// The target is the image itself, not its node, so Kill must be given the image. The type is
// written `engine::Color` because these functions hide that name here.
TweenRef Color(Image& image, engine::Color to, double seconds) {
    Image* g = &image;
    return Start(g, g->Weak(), seconds, [g, to] {
        engine::Color from = g->color();
        return std::function<void(float)>(
            [g, from, to](float t) { g->SetColor(engine::Color::Lerp(from, to, t)); });
    });
}

TweenRef Color(Text& text, engine::Color to, double seconds) {
    Text* g = &text;
    return Start(g, g->Weak(), seconds, [g, to] {
        engine::Color from = g->color();
        return std::function<void(float)>(
            [g, from, to](float t) { g->SetColor(engine::Color::Lerp(from, to, t)); });
    });
}

// The start is given rather than read, yet it is not applied until the delay is over; until then
// the group keeps its current alpha.
TweenRef Alpha(CanvasGroup& group, float from, float to, double seconds) {
    CanvasGroup* g = &group;
    return Start(g, g->Weak(), seconds, [g, from, to] {
        return std::function<void(float)>([g, from, to](float t) { g->SetAlpha(Mix(from, to, t)); });
    });
}

TweenRef Fill(Image& image, float to, double seconds) {
    Image* g = &image;
    return Start(g, g->Weak(), seconds, [g, to] {
        float from = g->fillAmount();
        return std::function<void(float)>([g, from, to](float t) { g->SetFillAmount(Mix(from, to, t)); });
    });
}

// `target` is only compared as a key for Kill and IsTweening, while `alive` decides how long
// `apply` may be called. An empty `alive` counts as expired, so the tween would end at its first
// step without a value.
TweenRef Value(const void* target, std::weak_ptr<const void> alive, float from, float to, double seconds,
               std::function<void(float)> apply) {
    return Start(target, std::move(alive), seconds, [from, to, apply = std::move(apply)] {
        return std::function<void(float)>([from, to, apply](float t) { apply(Mix(from, to, t)); });
    });
}

int Kill(const void* target, bool complete) {
    return Engine::Get().tweens().Kill(target, complete);
}
bool IsTweening(const void* target) {
    return Engine::Get().tweens().IsTweening(target);
}

}  // namespace Tween
}  // namespace engine
