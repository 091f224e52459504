#pragma once
// The persistent services object: it outlives screen changes and carries the app-wide pieces that must
// not be rebuilt with every screen (the game configuration and its download, the music and sound
// players, the screen fader). The first screen creates it from its template; one created later while an
// instance lives destroys itself.
#include "engine/behaviour.h"

namespace quiz {

class GameMaster : public engine::Behaviour {
  public:
    static GameMaster* instance;

    void Awake() override;
    ~GameMaster() override;
};

// The template: a persistent "GameMaster" node under `root` with the game configuration (read from the
// store, then fetched when a server is set), Music and Sound, and the screen fader.
void BuildGameMaster(engine::Node& root);

}  // namespace quiz
