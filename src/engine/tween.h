#pragma once
// Tweens animate a value of a target over game time.
//
// Loops: `Loops(n, yoyo)` plays the tween n times in all, each loop lasting the tween's duration; with
// yoyo every second loop runs backwards, so four yoyo loops go there, back, there, back. n = -1 (or
// kInfinite) loops for ever. The delay is waited once, before the first loop; the start value is read
// when the delay has passed. Total time = delay + n × duration, and the completion callback runs in the
// first frame at or after it. The default ease is OutQuad; with yoyo the backward loops retrace the eased
// curve. A tween whose target is destroyed ends quietly, without its completion.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {

class Image;
class Text;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InBack, InOutSine };
float Evaluate(Ease ease, float t);

class TweenManager;

// Refers to a running tween; setters after it has ended do nothing.
class TweenRef {
  public:
    static constexpr int kInfinite = -1;
    TweenRef() = default;
    TweenRef(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}
    TweenRef& Delay(double seconds);
    TweenRef& SetEase(Ease ease);
    TweenRef& Loops(int count, bool yoyo = false);
    TweenRef& OnComplete(std::function<void()> fn);
    bool active() const;
    void Kill(bool complete = false);
    std::uint64_t id() const { return id_; }

  private:
    TweenManager* manager_ = nullptr;
    std::uint64_t id_ = 0;
};

namespace Tween {
TweenRef MoveLocalX(Node& node, float to, double seconds);
TweenRef MoveLocalY(Node& node, float to, double seconds);
TweenRef MoveLocal(Node& node, Vec2 to, double seconds);
TweenRef Scale(Node& node, Vec2 to, double seconds);
TweenRef Color(Image& image, engine::Color to, double seconds);
TweenRef Color(Text& text, engine::Color to, double seconds);
TweenRef Alpha(CanvasGroup& group, float from, float to, double seconds);
TweenRef Fill(Image& image, float to, double seconds);
// A free value: `apply` gets the value each frame while `owner` lives. Killed through `target`.
TweenRef Value(const void* target, std::weak_ptr<const void> alive, float from, float to, double seconds,
               std::function<void(float)> apply);
// Stops every tween of `target` (a node or a component); with `complete` they jump to their end first.
int Kill(const void* target, bool complete = false);
bool IsTweening(const void* target);
}  // namespace Tween

class TweenManager {
  public:
    struct Setup {
        const void* target = nullptr;
        std::weak_ptr<const void> alive;
        double duration = 0;
        // Reads the start value and returns the setter for a progress in [0, 1].
        std::function<std::function<void(float)>()> begin;
    };
    TweenRef Add(Setup setup, double now, std::uint64_t frame);
    // Advances every tween to game time `now`.
    void Update(double now, std::uint64_t frame);
    // The next time a tween starts or ends; `now` while one is running; kNever when none.
    double NextEventTime(double now) const;
    bool animating(double now) const;
    int Kill(const void* target, bool complete);
    bool IsTweening(const void* target) const;
    std::size_t count() const { return tweens_.size(); }

  private:
    friend class TweenRef;
    struct Item {
        std::uint64_t id = 0;
        Setup setup;
        double created = 0;
        std::uint64_t createdFrame = 0;
        double delay = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        bool yoyo = false;
        std::function<void()> onComplete;
        std::function<void(float)> apply;
        bool begun = false;
        bool dead = false;
    };
    Item* Find(std::uint64_t id);
    void Step(Item& item, double now);
    void Finish(Item& item, bool complete);
    std::vector<std::unique_ptr<Item>> tweens_;
    std::uint64_t nextId_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
