/*
 * Creates the services through the gameMaster hook, BuildGameMaster unless replaced, when no
 * GameMaster lives; an empty hook skips that step. Overriding screens must call these versions.
 */
#include "shell/base_controller.h"

#include "records/protected_prefs.h"
#include "shell/game_master.h"
#include "ui/c_utils.h"

namespace quiz {

BaseController::BaseController() : gameMaster(BuildGameMaster) {}

void BaseController::Awake() {
    if (GameMaster::instance == nullptr && gameMaster) gameMaster(node().TreeRoot());
}

void BaseController::Start() {
    CProtectedPrefs::Save();
    CUtils::CloseBannerAd();
    Music::Play(music);
}

void BaseController::OnAppPause(bool /*paused*/) {
    CProtectedPrefs::Save();
}

}  // namespace quiz
