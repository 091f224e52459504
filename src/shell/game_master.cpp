#include "shell/game_master.h"

#include "ui/audio.h"
#include "ui/config_controller.h"
#include "ui/screen_fader.h"

namespace quiz {

GameMaster* GameMaster::instance = nullptr;

void GameMaster::Awake() {
    if (instance != nullptr && instance != this) {
        node().Destroy();
        return;
    }
    instance = this;
    node().SetPersistent(true);
}

GameMaster::~GameMaster() {
    if (instance == this) instance = nullptr;
}

void BuildGameMaster(engine::Node& root) {
    engine::Node& node = root.AddChild("GameMaster");
    node.Stretch();
    auto& master = node.Add<GameMaster>();
    // A copy made while an instance lives is already on its way out: it must not take over the
    // fader's or the configuration's instance.
    if (GameMaster::instance != &master) return;
    // The configuration is read once and refreshed once per run, whatever screen is up.
    node.Add<ConfigController>();
    AddAudioPlayers(node);
    BuildScreenFader(node);
}

}  // namespace quiz
