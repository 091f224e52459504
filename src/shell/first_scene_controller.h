#pragma once
// On the app's first screen: caps the frame rate at 60 frames a second.
#include "engine/behaviour.h"

namespace quiz {

class FirstSceneController : public engine::Behaviour {
  public:
    static constexpr int FRAME_RATE = 60;
    static FirstSceneController* instance;

    void Awake() override;
    ~FirstSceneController() override;
};

}  // namespace quiz
