#pragma once
// The application: installs the desktop platform, builds the engine and its scenes, and runs either the
// window or the headless driver.
#include <filesystem>
#include <functional>
#include <memory>

#include "app/options.h"
#include "app/profile_notice.h"
#include "engine/engine.h"
#include "platform/clock.h"
#include "render/window.h"

namespace platform::desktop {
class CurlHttp;
class SdlAudio;
class EspeakSpeech;
}  // namespace platform::desktop

namespace app {

class App {
  public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs until the window closes, the script ends or the game quits; returns the exit status. Without
    // --headless it runs in `window` (opened before the App, so that it shows while the game loads), or
    // in one it opens itself.
    int Run(std::unique_ptr<render::Window> window = nullptr);
    // Called after every frame of a window the App opens itself (tools that play a real window).
    std::function<void()> afterWindowFrame;

    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& profileDir() const { return profileDir_; }

  private:
    void InstallPlatform();
    // What the player must hear about the profile before playing; locks enciphered writes when the
    // profile was written with other salts.
    ProfileNotice CheckProfile();
    int RunHeadless();
    void RememberWindowPlace(render::Window& window);

    Options options_;
    std::filesystem::path dataDir_;
    std::filesystem::path profileDir_;
    // The bot's own profile when none was given; removed with the App.
    std::filesystem::path temporaryProfile_;
    std::shared_ptr<platform::ManualClock> headlessClock_;
    std::shared_ptr<platform::desktop::CurlHttp> http_;
    std::shared_ptr<platform::desktop::SdlAudio> audio_;
    std::shared_ptr<platform::desktop::EspeakSpeech> speech_;
    std::unique_ptr<engine::Engine> engine_;
    ProfileNotice notice_;
};

// The window the command line asks for.
render::WindowOptions WindowOptionsFor(const Options& options);

// The home screen as the game has it: its controller, the balances and the stake dialog. Tests build it
// through here too.
void BuildHomeScene(engine::Node& root);
// The review screen as the game has it.
void BuildReviewScene(engine::Node& root);
// Registers the builders of the game's screens under HOME_SCENE, PLAY_SCENE and REVIEW_SCENE.
void RegisterScenes(engine::Scenes& scenes);

}  // namespace app
