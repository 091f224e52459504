#pragma once
// Keeps one weekly reminder pending while the player is away: none while the app is in front, one
// (first due in seven days, then every week) from the moment it goes to the background or quits.
#include "engine/behaviour.h"

namespace quiz {

class NotificationController : public engine::Behaviour {
  public:
    bool ingame = false;

    void Start() override { InGame(); }
    void OnAppPause(bool pause) override {
        if (pause) {
            OutGame();
        } else {
            InGame();
        }
    }
    void OnAppQuit() override { OutGame(); }

    void InGame();
    void OutGame();
};

}  // namespace quiz
