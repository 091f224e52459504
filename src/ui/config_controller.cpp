/*
 * Settles the configuration in force from the screen data, the stored text and the server's
 * answer, each later source replacing the earlier. Awake applies the first two before Start
 * launches the fetch, so the game never waits for the network. A stored or fetched text that
 * GameConfig::FromJson rejects leaves the current configuration untouched.
 */
#include "ui/config_controller.h"

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/settings.h"
#include "platform/store.h"

namespace quiz {

ConfigController* ConfigController::instance = nullptr;

// The reference is to the live instance's member: its contents change when an answer is applied,
// and it must not outlive the controller.
const GameConfig& ConfigController::Config() {
    static const GameConfig defaults;
    return instance != nullptr ? instance->config : defaults;
}

GameConfig ConfigController::InitialConfig() {
    const char* file = "screens/game_config.json";
    auto text = platform::ReadResource(file);
    if (!text) {
        platform::LogError(std::string("Game configuration ") + file + " is missing");
        return {};
    }
    std::string why;
    auto config = GameConfig::FromJson(*text, &why);
    if (!config) {
        platform::LogError(std::string("Game configuration ") + file + " is invalid: " + why);
        return {};
    }
    return *config;
}

void ConfigController::Awake() {
    instance = this;
    rootUrl = platform::Setting("config.rootUrl", "QUIZLADDER_CONFIG_ROOT_URL", "");
    // StoreKey is built from this, so it has to be set before the store is read below; "v1" gives
    // "game_config_v1".
    versionAPI = platform::Setting("config.versionAPI", "QUIZLADDER_CONFIG_VERSION", "v1");
    config = InitialConfig();
    auto& store = platform::PrefsStore();
    if (store.HasKey(StoreKey())) {
        std::string why;
        if (auto stored = GameConfig::FromJson(store.GetString(StoreKey(), ""), &why)) {
            config = std::move(*stored);
        } else {
            platform::LogError("Stored game configuration is invalid: " + why);
        }
    }
}

ConfigController::~ConfigController() {
    if (instance == this) instance = nullptr;
}

void ConfigController::Start() {
    if (rootUrl.empty()) return;
    // The parts are joined as they stand, so rootUrl must bring its own trailing slash.
    StartTask(GetDataFromServer(rootUrl + versionAPI + "/config.txt",
                                [this](const std::string& body) { OnConfigText(body); }));
}

void ConfigController::OnConfigText(const std::string& body) {
    if (body.empty()) return;
    std::string why;
    auto fresh = GameConfig::FromJson(body, &why);
    if (!fresh) {
        platform::LogError("Error: GetDataFromServer - invalid configuration: " + why);
        return;
    }
    // The text is stored only after it has parsed, and unchanged, so the next Awake parses the
    // same body.
    platform::PrefsStore().SetString(StoreKey(), body);
    config = std::move(*fresh);
}

}  // namespace quiz
