#pragma once
// What the home and review screens share: they make sure the persistent services object exists, write
// the stores to disk when they start and whenever the app goes to the background or returns, take the
// banner advert away, and play their own music.
#include <functional>

#include "engine/behaviour.h"
#include "ui/audio.h"

namespace quiz {

class BaseController : public engine::Behaviour {
  public:
    // Builds the persistent services object under the root when none lives yet.
    std::function<void(engine::Node& root)> gameMaster;
    // None leaves the music as it is.
    Music::Type music = Music::Type::None;
    int numofEnterScene = 0;

    BaseController();
    void Awake() override;
    void Start() override;
    void OnAppPause(bool paused) override;
};

}  // namespace quiz
