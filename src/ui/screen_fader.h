#pragma once
// The curtain between screens: fading out covers the screen and blocks input, and when the next screen
// has loaded the curtain lifts again by itself. It lives on the persistent services object and is moved
// on top of each new screen when that has loaded.
#include <functional>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/widgets.h"

namespace quiz {

class ScreenFader : public engine::Behaviour {
  public:
    static ScreenFader* instance;
    static constexpr double DURATION = 0.37;

    // The covering picture; it takes every press while it is on.
    engine::Node* blocker = nullptr;

    void Awake() override;
    ~ScreenFader() override;

    // Fades out, then loads `sceneIndex` without fading.
    void GotoScene(int sceneIndex);
    // Covers the screen ("fade_out"); `onComplete` runs DURATION later.
    void FadeOut(std::function<void()> onComplete);
    // Uncovers it ("fade_in"); DURATION later the blocker goes and `onComplete` runs, if given.
    void FadeIn(std::function<void()> onComplete = nullptr);

    // The state of the curtain's animation: "ScreenFader_Idle", "ScreenFader_Out" or "ScreenFader_In".
    std::string_view state() const { return state_; }

  private:
    void SetTrigger(std::string_view trigger);
    void OnSceneLoaded();
    std::string_view state_ = "ScreenFader_Idle";
    // Counts the triggers, so that a fade-in overtaken by a new fade-out leaves the blocker on.
    int generation_ = 0;
    engine::Connection sceneLoaded_;
};

// The fader and its blocker under `parent`.
ScreenFader& BuildScreenFader(engine::Node& parent);

}  // namespace quiz
