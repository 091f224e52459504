#include "shell/game_master.h"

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
    node.Add<GameMaster>();
    BuildScreenFader(node);
}

}  // namespace quiz
