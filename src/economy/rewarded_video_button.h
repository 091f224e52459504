#pragma once
// A button that plays a rewarded video, and its cooldown display.
//
// The cooldown is the action clock of `adType`: the time of the last video paid out. A clock that reads
// before that time (set back by the player) restarts the cooldown from now, and one set forward only ends
// it, so the time left is always between 0 and `limitTime`; a stored time that cannot be read counts as
// none (available). The first video is free of cooldown.
#include <string>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/widgets.h"

namespace quiz {

class RewardedVideoButton : public engine::Behaviour {
  public:
    std::string adType = "rewarded_video";
    // Cooldown seconds; the configuration's rewardedVideoPeriod when not set on the screen.
    int limitTime = 0;
    // After the video was watched to its end and closed: the handler pays.
    engine::Event<> onUserEarnedReward;
    // No video, in cooldown, closed early or failed to show.
    engine::Event<> onUserNotEarnedReward;
    bool earned = false;

    void Awake() override;
    void Start() override;

    void OnClick();
    bool IsActionAvailable() const { return RemainingSeconds() == 0; }
    bool IsAdAvailable() const;
    bool IsAvailableToShow() const { return IsActionAvailable() && IsAdAvailable(); }
    // Whole seconds of cooldown left, 0 to limitTime.
    int RemainingSeconds() const;

  private:
    void Unsubscribe();
    engine::Connection earnedNotice_;
    engine::Connection closedNotice_;
    engine::Connection failedNotice_;
};

// Shows the button while a video can be played and the time left ("mm:ss") in its place during the
// cooldown; refreshed once a second from the clock, and at once on the return from the background.
class RewardedVideoGroup : public engine::Behaviour {
  public:
    engine::Node* buttonGroup = nullptr;
    engine::Node* textGroup = nullptr;
    engine::Text* timerText = nullptr;
    RewardedVideoButton* rewardedVideoButton = nullptr;

    void Start() override;
    void OnAppPause(bool paused) override;
    void Refresh();
    void HandleUserEarnedReward() { Refresh(); }

    // "mm:ss", or "hh:mm:ss" from an hour on.
    static std::string FormatTime(int seconds);

  private:
    engine::Task Tick();
    engine::Connection earned_;
    engine::Connection notEarned_;
};

}  // namespace quiz
