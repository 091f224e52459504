#pragma once
// The game configuration in force, and its refresh from the configuration server.
//
// At creation the configuration is the screen data's ("screens/game_config.json"), replaced by the one
// stored under "game_config_" + versionAPI when that is valid. At start, when `rootUrl` is set,
// rootUrl + versionAPI + "/config.txt" is fetched; a valid non-empty answer is stored and takes effect at
// once. An answer that is not a valid configuration is logged and neither stored nor used, so the previous
// configuration stays in force now and on later starts. `rootUrl` and `versionAPI` are the settings
// "config.rootUrl" (QUIZLADDER_CONFIG_ROOT_URL, none by default) and "config.versionAPI"
// (QUIZLADDER_CONFIG_VERSION, "v1" by default).
#include <string>

#include "ui/connect_server.h"
#include "ui/game_config.h"

namespace quiz {

class ConfigController : public ConnectServer {
  public:
    static ConfigController* instance;

    std::string rootUrl;
    std::string versionAPI;
    GameConfig config;

    // The live instance's configuration; the built-in defaults when there is none.
    static const GameConfig& Config();
    // The screen data's configuration; the built-in defaults (and a log line) when it is missing or bad.
    static GameConfig InitialConfig();

    void Awake() override;
    void Start() override;
    ~ConfigController() override;

    std::string StoreKey() const { return "game_config_" + versionAPI; }

  private:
    void OnConfigText(const std::string& body);
};

}  // namespace quiz
