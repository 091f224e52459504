/*
 * Runs queued messages through a cycle of timers: ShowNext takes one, ShowToast shows it and
 * schedules Hide, Hide schedules CompleteHiding, and that calls ShowNext again. isShowing stays
 * true through the fade-out, so a new message waits until the panel is hidden.
 */
#include "ui/toast.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "ui/timer.h"

namespace quiz {
namespace {
constexpr double kStaleSeconds = 3;
constexpr double kHideSeconds = 0.75;
constexpr double kFadeInSeconds = 0.25;
constexpr double kFadeOutSeconds = 0.5;  // within the hide time
}  // namespace

Toast* Toast::instance = nullptr;

void Toast::Awake() {
    instance = this;
}

Toast::~Toast() {
    if (instance == this) instance = nullptr;
}

void Toast::Start() {
    // A message may have been shown before this hook runs, and it must stay visible.
    if (!isShowing) SetChildrenActive(false);
}

void Toast::ShowMessage(std::string msg, float duration) {
    double now = engine::Engine::Exists() ? engine::Engine::Get().time() : 0;
    queue.push_back({std::move(msg), duration, now});
    ShowNext();
}

void Toast::ShowNext() {
    double now = engine::Engine::Exists() ? engine::Engine::Get().time() : 0;
    while (!queue.empty() && !isShowing) {
        AToast next = std::move(queue.front());
        queue.pop_front();
        // The loop goes on past stale entries: at time 10, a request from 6.5 is dropped and one
        // from 7.5 is shown.
        if (next.requestTime < now - kStaleSeconds) continue;
        ShowToast(next);
        return;
    }
}

void Toast::ShowToast(const AToast& toast) {
    SetChildrenActive(true);
    if (messageTransform != nullptr) messageTransform->SetText(toast.msg);
    Timer::Schedule(this, 0, [this] {
        if (messageTransform == nullptr) return;
        engine::Vec2 size = messageTransform->Measure(maxTextWidth);
        // A hair wider than measured, so that rounding never wraps the last word.
        messageTransform->node().SetSize({size.x + 2, size.y});
        if (backgroundTransform != nullptr)
            backgroundTransform->SetSize({size.x + paddingLeftRight, size.y + paddingTopBot});
    });
    SetShowFlag(true);
    // The duration counts from the start of the fade-in: a toast of 2 seconds begins to fade out
    // at 2 and frees the panel at 2.75.
    Timer::Schedule(this, toast.duration, [this] { Hide(); });
    isShowing = true;
}

void Toast::Hide() {
    SetShowFlag(false);
    Timer::Schedule(this, kHideSeconds, [this] { CompleteHiding(); });
}

void Toast::CompleteHiding() {
    SetChildrenActive(false);
    isShowing = false;
    ShowNext();
}

void Toast::SetShowFlag(bool show) {
    auto* group = node().Get<engine::CanvasGroup>();
    if (group == nullptr) group = &node().Add<engine::CanvasGroup>();
    // A fade still running would write the same opacity as the new one.
    engine::Tween::Kill(group);
    // A toast always fades in from nothing: the previous one has finished hiding.
    float from = show ? 0.0f : group->alpha();
    group->SetAlpha(from);
    engine::Tween::Alpha(*group, from, show ? 1.0f : 0.0f, show ? kFadeInSeconds : kFadeOutSeconds);
}

void Toast::SetChildrenActive(bool active) {
    for (auto& child : node().children()) child->SetActive(active);
}

}  // namespace quiz
