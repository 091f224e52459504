#pragma once
// What the player is told about the profile. A profile that cannot be opened, or whose coins and
// statistics were written with other salts, gets a screen of its own before anything else; while the
// game runs, a strip at the top of every screen says when progress is not being saved, and why.
#include <string>

#include "engine/behaviour.h"
#include "engine/widgets.h"

namespace app {

struct ProfileNotice {
    enum class Kind { None, CannotOpen, OtherSalts };
    Kind kind = Kind::None;
    std::string reason;  // for CannotOpen: the store's words
};

// Screen index of the notice; the game's own screens are 0 to 2.
inline constexpr int kProfileNoticeScene = 100;

// The notice screen: its title, the reason, Quit and (when the profile cannot be opened) Play without
// saving, which goes on to the home screen with this run's changes in memory only.
void BuildProfileNotice(engine::Node& root, const ProfileNotice& notice);

// The strip: hidden while all is well. It polls the store each frame (which retries what waits) and
// wakes the frames while changes wait, so they are retried even on an idle screen.
class ProfileBanner final : public engine::Behaviour {
  public:
    engine::Text* text = nullptr;

    void Update(float dt) override;

  private:
    void Show(std::string message);
    void Hide();

    std::string shown_;
    std::string noticeShown_;
    bool notSaving_ = false;
    bool waking_ = false;
    engine::TaskHandle hide_;
};

// The strip on a persistent node under the engine's root; it keeps itself drawn above every screen.
ProfileBanner& BuildProfileBanner(engine::Node& root);

}  // namespace app
