/*
 * Runs a timed curtain around scene changes. GotoScene fades out and starts the load from a timer;
 * the scenes' loaded event then reaches OnSceneLoaded, which lifts the curtain. The tween changes
 * only the opacity, while the timers decide when the blocker goes and the callbacks run.
 */
#include "ui/screen_fader.h"

#include "engine/engine.h"
#include "engine/tween.h"
#include "ui/c_utils.h"
#include "ui/timer.h"
#include "ui/ui_builder.h"

namespace quiz {

ScreenFader* ScreenFader::instance = nullptr;

void ScreenFader::Awake() {
    instance = this;
    if (engine::Engine::Exists()) {
        sceneLoaded_ = engine::Engine::Get().scenes().loaded.Connect([this](int) { OnSceneLoaded(); });
    }
}

ScreenFader::~ScreenFader() {
    // A newer fader may have taken over instance, so only the registered one clears it.
    if (instance == this) instance = nullptr;
}

void ScreenFader::GotoScene(int sceneIndex) {
    FadeOut([sceneIndex] { CUtils::LoadScene(sceneIndex, false); });
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    SetTrigger("fade_out");
    if (blocker != nullptr) blocker->SetActive(true);
    Timer::Schedule(this, DURATION, [fn = std::move(onComplete)] {
        if (fn) fn();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    SetTrigger("fade_in");
    Timer::Schedule(this, DURATION, [this, generation = generation_, fn = std::move(onComplete)] {
        // An overtaken fade-in still runs its onComplete; only the blocker and the state are left
        // to the newer trigger.
        if (generation == generation_) {
            if (blocker != nullptr) blocker->SetActive(false);
            state_ = "ScreenFader_Idle";
        }
        if (fn) fn();
    });
}

void ScreenFader::SetTrigger(std::string_view trigger) {
    bool out = trigger == "fade_out";
    ++generation_;
    state_ = out ? "ScreenFader_Out" : "ScreenFader_In";
    if (blocker == nullptr) return;
    auto* group = blocker->Get<engine::CanvasGroup>();
    if (group == nullptr) group = &blocker->Add<engine::CanvasGroup>();
    engine::Tween::Kill(group);
    // Starts from the current opacity, so a trigger in mid-fade turns round without a jump.
    engine::Tween::Alpha(*group, group->alpha(), out ? 1.0f : 0.0f, DURATION).SetEase(engine::Ease::Linear);
}

void ScreenFader::OnSceneLoaded() {
    // Drawn over the new screen: its nodes were added after the persistent ones.
    engine::Node* top = &node();
    while (top->parent() != nullptr && top->parent()->parent() != nullptr) top = top->parent();
    top->SetAsLastSibling();
    if (state_ == "ScreenFader_Out") FadeIn();
}

ScreenFader& BuildScreenFader(engine::Node& parent) {
    engine::Node& node = parent.AddChild("ScreenFader");
    node.Stretch();
    engine::Node& blocker = node.AddChild("blocker");
    blocker.Stretch();
    blocker.Add<engine::Image>("white", ui::kNavy);
    blocker.Add<engine::CanvasGroup>().SetAlpha(0);
    blocker.SetActive(false);
    auto& fader = node.Add<ScreenFader>();
    fader.blocker = &blocker;
    return fader;
}

}  // namespace quiz
