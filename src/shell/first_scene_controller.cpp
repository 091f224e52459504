/*
 * Sets the engine's target rate in Awake if an engine exists, and keeps `instance` until that same
 * object is destroyed.
 */
#include "shell/first_scene_controller.h"

#include "engine/engine.h"

namespace quiz {

FirstSceneController* FirstSceneController::instance = nullptr;

void FirstSceneController::Awake() {
    instance = this;
    if (engine::Engine::Exists()) engine::Engine::Get().targetFrameRate = FRAME_RATE;
}

FirstSceneController::~FirstSceneController() {
    if (instance == this) instance = nullptr;
}

}  // namespace quiz
