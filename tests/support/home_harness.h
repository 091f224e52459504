#pragma once
// The home screen with its balances and the stake dialog, built by the app's own app::BuildHomeScene, on
// a fresh profile: the real SQLite store and cipher in a temporary folder, a dialog controller on a
// persistent node, a stand-in play screen that only says it was loaded, and the game's own data and
// English phrases. A language is stored as chosen, so that the first start's language dialog stays
// away, unless `firstStart` says otherwise.
// Time runs in frames of 1/60 s; clicks go through the hit test like a player's.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/headless.h"
#include "economy/bet_dialog.h"
#include "economy/currency_controller.h"
#include "engine/engine.h"
#include "platform/desktop/file_resources.h"
#include "platform/desktop/json_localization.h"
#include "platform/registry.h"
#include "records/prefs.h"
#include "records/user_level.h"
#include "services/admob_controller.h"
#include "support/profile_harness.h"
#include "ui/audio.h"
#include "ui/dialog_controller.h"
#include "ui/phrases.h"
#include "ui/scene_index.h"

namespace support {

class HomeHarness {
  public:
    // `level` and `coins` are stored before the screen is built; a negative amount keeps the default.
    explicit HomeHarness(int level = 1, int coins = -1, bool firstStart = false) {
        quiz::Music::Reset();
        platform::Services().resources = std::make_shared<platform::desktop::FileResources>(QL_TEST_DATA_DIR);
        platform::Services().localization = std::make_shared<platform::desktop::JsonLocalization>();
        quiz::InstallPhraseResolver();
        quiz::Sound::listener() = [this](std::string_view name, float) { sounds.emplace_back(name); };
        quiz::UserLevel::SetUserLevel(level);
        if (!firstStart) quiz::Prefs::SetLanguageIndex(1);
        if (coins >= 0) quiz::CurrencyController::SetBalance(0, coins);
        services.SetPersistent(true);
        services.Add<quiz::DialogController>();
        services.Add<quiz::AdmobController>();
        engine.scenes().Register(quiz::HOME_SCENE, app::BuildHomeScene);
        engine.scenes().Register(quiz::PLAY_SCENE, [this](engine::Node& root) {
            root.AddChild("playScreen");
            ++playLoads;
        });
        engine.scenes().Load(quiz::HOME_SCENE);
        Frame();
        Frame();
    }
    ~HomeHarness() {
        engine::Text::PhraseResolver() = nullptr;
        quiz::Sound::listener() = nullptr;
        quiz::Music::Reset();
    }
    HomeHarness(const HomeHarness&) = delete;
    HomeHarness& operator=(const HomeHarness&) = delete;

    void Frame() { engine.Step(1.0 / 60); }
    void Advance(double seconds) {
        for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) Frame();
    }
    // The first active node of that name or path, in tree order; none when there is none.
    engine::Node* Find(std::string_view name) { return driver.Find(name); }
    bool Visible(std::string_view name) { return Find(name) != nullptr; }
    std::string Text(std::string_view name) {
        engine::Node* node = Find(name);
        auto* text = node != nullptr ? node->GetInChildren<engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "<none>";
    }
    // Presses and releases the middle of the node through the hit test; false when it is not on screen.
    bool Click(std::string_view name) {
        std::string error;
        return driver.Click(name, error);
    }
    // Opens the stake dialog from the home screen's Play button and waits for it to be up.
    quiz::BetDialog& OpenBet() {
        Click("playButton");
        Advance(0.4);
        return *controller().GetDialog<quiz::BetDialog>(quiz::DialogType::Bet);
    }
    quiz::DialogController& controller() { return *quiz::DialogController::instance; }

    ProfileHarness profile;
    engine::Engine engine;
    app::HeadlessDriver driver{engine, nullptr};
    engine::Node& services = engine.root().AddChild("Services");
    std::vector<std::string> sounds;
    int playLoads = 0;
};

}  // namespace support
