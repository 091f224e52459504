#include "app/app.h"

#include <stdlib.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>

#include "app/bot.h"
#include "app/headless.h"
#include "app/script.h"
#include "economy/bet_dialog.h"
#include "economy/claim_dialog.h"
#include "economy/currency_ballance.h"
#include "economy/shop_dialog.h"
#include "experts/expert_dialog.h"
#include "game/play_screen.h"
#include "platform/desktop/curl_http.h"
#include "platform/desktop/espeak_speech.h"
#include "platform/desktop/file_log.h"
#include "platform/desktop/file_resources.h"
#include "platform/desktop/install_stores.h"
#include "platform/desktop/json_localization.h"
#include "platform/desktop/jsonl_analytics.h"
#include "platform/desktop/local_leaderboard.h"
#include "platform/desktop/paths.h"
#include "platform/desktop/process_environment.h"
#include "platform/desktop/recorded_reminder.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/desktop/settings_file.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/test_store.h"
#include "platform/desktop/xdg_open_shell.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/settings.h"
#include "platform/store.h"
#include "questions/game_state.h"
#include "records/prefs.h"
#include "records/protected_prefs.h"
#include "render/window.h"
#include "review/portuguese_repair.h"
#include "review/review_screen.h"
#include "services/admob_controller.h"
#include "services/leaderboard_dialog.h"
#include "services/notification_controller.h"
#include "shell/base_controller.h"
#include "shell/home_screen.h"
#include "shell/settings_dialog.h"
#include "ui/dialog_controller.h"
#include "ui/phrases.h"
#include "ui/scene_index.h"

namespace app {

void BuildHomeScene(engine::Node& root) {
    quiz::HomeScreen home = quiz::BuildHomeScreen(root);
    home.controller.questionBankUpkeep = [] { quiz::PortugueseRepair::UpdateDifficultyForPortuguese(); };
    if (auto* settings = home.dialogs.GetInChildren<quiz::SettingsDialog>()) {
        settings->emptyQuestionCaches = [] { quiz::GameState::Clear(); };
    }
    home.coinBalanceText.Add<quiz::CurrencyBallance>(0);
    home.rubyBalanceText.Add<quiz::CurrencyBallance>(1);
    quiz::BuildBetDialog(home.dialogs);
    quiz::BuildExpertDialog(home.dialogs);
    quiz::BuildExpertDetailDialog(home.dialogs);
    quiz::BuildLeaderboardDialog(home.dialogs);
    quiz::BuildShopDialog(home.dialogs);
    quiz::BuildClaimDialog(home.dialogs);
    home.controller.turnShopPage = [](quiz::Dialog& shop, int page) {
        if (auto* dialog = dynamic_cast<quiz::ShopDialog*>(&shop)) dialog->SetPage(page);
    };
}

// The review screen with what the home and review screens share: the stores written as it starts and
// whenever the app goes to the background, the banner taken away, the music left as it plays.
void BuildReviewScene(engine::Node& root) {
    quiz::ReviewScreen review = quiz::BuildReviewScreen(root);
    review.screen.Add<quiz::BaseController>();
}

void RegisterScenes(engine::Scenes& scenes) {
    scenes.Register(quiz::HOME_SCENE, BuildHomeScene);
    scenes.Register(quiz::PLAY_SCENE, quiz::BuildPlayScene);
    scenes.Register(quiz::REVIEW_SCENE, BuildReviewScene);
}

namespace {
// Where the window was when it last closed.
constexpr std::string_view kWindowXKey = "window_x";
constexpr std::string_view kWindowYKey = "window_y";
constexpr std::string_view kWindowWidthKey = "window_width";
constexpr std::string_view kWindowHeightKey = "window_height";
constexpr std::string_view kWindowFullscreenKey = "window_fullscreen";

// The exit status of a bot run on a profile that cannot be used as it is.
constexpr int kProfileUnusable = 3;

// Moves the platform's asynchronous work on once a frame (HTTP transfers, the audio device opening), and
// keeps the window awake while some is under way. On simulated time a frame with a transfer under way
// lasts as long as the game time it stands for (less when the transfer moves), so a request gets the
// same time to answer as in a window instead of timing out within a few milliseconds of real time. The
// same holds while the speech engine starts: the play screen looks at it a second after asking it to.
// A window's audio device starts opening once the first frame is up, on a worker, so that a slow sound
// server never holds the window back.
class PlatformPump final : public engine::Behaviour {
  public:
    PlatformPump(std::shared_ptr<platform::desktop::CurlHttp> http,
                 std::shared_ptr<platform::desktop::SdlAudio> audio,
                 std::shared_ptr<platform::desktop::EspeakSpeech> speech, bool simulatedTime)
        : http_(std::move(http)),
          audio_(std::move(audio)),
          speech_(std::move(speech)),
          simulatedTime_(simulatedTime) {}
    void Update(float dt) override {
        if (simulatedTime_) http_->Wait(dt);
        if (simulatedTime_ && speech_ && speech_->starting()) speech_->WaitUntilStarted(dt);
        http_->Poll();
        animatesEveryFrame = http_->pendingCount() > 0;
        if (audio_) {
            if (++frames_ == 2) audio_->OpenInBackground();
            if (audio_->Poll()) animatesEveryFrame = true;
        }
    }

  private:
    std::shared_ptr<platform::desktop::CurlHttp> http_;
    std::shared_ptr<platform::desktop::SdlAudio> audio_;
    std::shared_ptr<platform::desktop::EspeakSpeech> speech_;
    bool simulatedTime_;
    int frames_ = 0;
};

bool IsOn(std::string_view value) {
    return value == "1" || value == "true" || value == "yes" || value == "on";
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {
#ifdef __GLIBC__
    // One malloc arena for the whole game: its few threads (audio, speech, requests) allocate little,
    // and an arena of their own each would hold on to what they freed.
    mallopt(M_ARENA_MAX, 1);
#endif
    InstallPlatform();
    engine_ = std::make_unique<engine::Engine>();
    // What outlives every screen: the platform's pump and the dialog controller.
    auto& services = engine_->root().AddChild("Services");
    services.SetPersistent(true);
    services.SetSize({0, 0});
    services.Add<PlatformPump>(http_, audio_, speech_, options_.headless);
    services.Add<quiz::DialogController>();
    services.Add<quiz::NotificationController>();
    // Interstitials and the banner, unless switched off; a bot run plays on without them, as nobody
    // is there to close a card.
    services.Add<quiz::AdmobController>().adsEnabled =
        options_.botGames == 0 && IsOn(platform::Setting("ads.enabled", "QUIZLADDER_ADS_ENABLED", "1"));
    BuildProfileBanner(engine_->root());
    RegisterScenes(engine_->scenes());
    engine_->scenes().Register(kProfileNoticeScene,
                               [notice = notice_](engine::Node& root) { BuildProfileNotice(root, notice); });
    engine_->scenes().Load(notice_.kind == ProfileNotice::Kind::None ? quiz::HOME_SCENE
                                                                     : kProfileNoticeScene);
}

App::~App() {
    engine_.reset();
    platform::ResetServices();  // closes the store and the log before their folder goes
    quiz::CProtectedPrefs::lockEncipheredWrites(false);
    if (!temporaryProfile_.empty()) {
        std::error_code error;
        std::filesystem::remove_all(temporaryProfile_, error);
    }
}

ProfileNotice App::CheckProfile() {
    platform::StoreHealth health = platform::PrefsStore().Health();
    if (health.state == platform::StoreHealth::State::Unavailable)
        return {ProfileNotice::Kind::CannotOpen, health.reason};
    if (!quiz::Prefs::CheckEnciphered().OtherSalts()) return {};
    // A copy first; without one nothing is set aside and the notice stands.
    if (options_.startAfresh && !quiz::Prefs::StartAfresh().empty()) return {};
    quiz::CProtectedPrefs::lockEncipheredWrites(true);
    platform::LogError("profile: the coins and statistics in " + profileDir_.string() +
                       " were written with other store salts; none of them is read or written until the "
                       "game starts with those salts, or with --start-afresh");
    return {ProfileNotice::Kind::OtherSalts, {}};
}

void App::InstallPlatform() {
    auto& services = platform::Services();
    profileDir_ = options_.profileDir.empty() ? platform::desktop::DefaultProfileDir()
                                              : std::filesystem::path(options_.profileDir);
    if (options_.profileDir.empty() && options_.headless && options_.botGames > 0) {
        // A bot plays its games in a fresh profile of its own, never into the player's coins and levels.
        std::string pattern = (std::filesystem::temp_directory_path() / "quizladder-bot-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            temporaryProfile_ = pattern;
            profileDir_ = temporaryProfile_;
        } else {
            std::fprintf(stderr, "error: cannot create a temporary profile for the bot\n");
            std::exit(1);
        }
    }
    std::error_code error;
    std::filesystem::create_directories(profileDir_, error);
    // Headless runs keep standard error for script errors only; the log file has every line.
    services.log =
        std::make_shared<platform::desktop::FileLog>(profileDir_ / "quizladder.log", !options_.headless);
    if (error) platform::LogError("profile: cannot create " + profileDir_.string() + ": " + error.message());

    services.environment = std::make_shared<platform::desktop::ProcessEnvironment>();
    auto systemClock = std::make_shared<platform::desktop::SystemClock>();
    services.clock = systemClock;

    auto settings = std::make_shared<platform::Settings>();
    platform::desktop::LoadSettingsFile(platform::desktop::DefaultSettingsFile(), *settings);
    services.settings = settings;

    platform::desktop::InstallStores(profileDir_);
    if (auto boards = std::dynamic_pointer_cast<platform::desktop::LocalLeaderboard>(services.leaderboard))
        boards->onShow = [] { quiz::ShowLeaderboardDialog(); };
    notice_ = CheckProfile();

    dataDir_ = options_.dataDir.empty() ? platform::desktop::DefaultDataDir(nullptr)
                                        : std::filesystem::path(options_.dataDir);
    platform::LogInfo("data: " + dataDir_.string());
    services.resources = std::make_shared<platform::desktop::FileResources>(dataDir_);

    services.localization = std::make_shared<platform::desktop::JsonLocalization>();
    quiz::InstallPhraseResolver();
    if (!options_.language.empty()) {
        // --lang chooses the language of this run and of later ones, as the settings dialog would.
        const auto& names = quiz::Prefs::LANGUAGES;
        if (std::find(names.begin(), names.end(), options_.language) != names.end()) {
            quiz::Prefs::SetLanguageIndex(quiz::Prefs::GetLanguage(std::string_view(options_.language)));
        } else {
            platform::LogError("--lang: unknown language '" + options_.language + "'");
        }
    }
    quiz::SetLanguage(quiz::Prefs::GetLanguage());

    // Headless runs open no browser: the addresses they would open are logged.
    if (!options_.headless) services.shell = std::make_shared<platform::desktop::XdgOpenShell>();

    services.notifications = std::make_shared<platform::desktop::RecordedReminder>();

    // The analytics events of every game go to the profile, unless switched off.
    if (IsOn(platform::Setting("analytics.enabled", "QUIZLADDER_ANALYTICS_ENABLED", "true")))
        services.analytics =
            std::make_shared<platform::desktop::JsonlAnalytics>(profileDir_ / "analytics.jsonl");

    http_ = std::make_shared<platform::desktop::CurlHttp>();
    services.http = http_;

    // One audio device for the whole game. Headless runs take SDL's dummy driver unless SDL_AUDIODRIVER
    // names another (the disk driver records what plays) and open it at once: no window waits on it.
    if (options_.mute || IsOn(platform::Setting("audio.mute", "QUIZLADDER_AUDIO_MUTE", ""))) {
        platform::LogInfo("audio: muted, no audio device is opened");
    } else {
        audio_ = std::make_shared<platform::desktop::SdlAudio>(options_.headless ? "dummy" : "");
        services.audio = audio_;
        if (options_.headless) audio_->Open();
    }

    // The host's voice, on the audio device's speech channel; muted, nothing is synthesised. The play
    // screen starts it; its worker synthesises without holding a frame.
    speech_ = std::make_shared<platform::desktop::EspeakSpeech>(audio_);
    services.speech = speech_;
    // No app store on the desktop: packs are granted, free, only by the test store when switched on.
    services.purchases = std::make_shared<platform::desktop::TestStore>(
        IsOn(platform::Setting("store.testPurchases", "QUIZLADDER_STORE_TEST_PURCHASES", "")));

    services.random = options_.seed ? std::make_shared<platform::Random>(*options_.seed)
                                    : std::make_shared<platform::Random>();

    if (options_.headless) {
        // Simulated runs move the device clock with game time, and by script.
        headlessClock_ = std::make_shared<platform::ManualClock>(systemClock->NowUnixSeconds(),
                                                                 systemClock->LocalOffsetSeconds());
        services.clock = headlessClock_;
    }
}

render::WindowOptions WindowOptionsFor(const Options& options) {
    render::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.fullscreen = options.fullscreen;
    window.accelerated = options.renderer == "accelerated";
    return window;
}

int App::Run(std::unique_ptr<render::Window> window) {
    if (options_.headless) return RunHeadless();
    if (!window) {
        render::WindowOptions windowOptions = WindowOptionsFor(options_);
        windowOptions.afterFrame = afterWindowFrame;
        window = render::Window::Open(windowOptions);
        if (!window) return 1;
    }
    window->SetIcon(dataDir_ / "icons" / "quizladder.svg");
    RememberWindowPlace(*window);
    return window->Run(*engine_, dataDir_ / "sprites");
}

// The window opens where and as it was when it last closed, unless the command line says otherwise.
void App::RememberWindowPlace(render::Window& window) {
    std::shared_ptr<platform::Store> store = platform::Services().store;
    if (!store) return;
    if (!options_.windowGiven && store->HasKey(kWindowWidthKey)) {
        render::WindowPlace saved;
        saved.x = store->GetInt(kWindowXKey, 0);
        saved.y = store->GetInt(kWindowYKey, 0);
        saved.width = store->GetInt(kWindowWidthKey, 0);
        saved.height = store->GetInt(kWindowHeightKey, 0);
        saved.fullscreen = store->GetInt(kWindowFullscreenKey, 0) != 0;
        // Sizes out of reason (a damaged profile) are not used.
        bool sane =
            saved.width >= 100 && saved.height >= 100 && saved.width <= 16384 && saved.height <= 16384;
        if (sane) window.Restore(saved);
    }
    window.OnClose([store](const render::WindowPlace& place) {
        store->SetInt(kWindowXKey, place.x);
        store->SetInt(kWindowYKey, place.y);
        store->SetInt(kWindowWidthKey, place.width);
        store->SetInt(kWindowHeightKey, place.height);
        store->SetInt(kWindowFullscreenKey, place.fullscreen ? 1 : 0);
        store->Save();
    });
}

int App::RunHeadless() {
    // Without a window the notice screen still comes first; say it where a terminal shows it too.
    if (notice_.kind == ProfileNotice::Kind::CannotOpen) {
        std::cerr << "quizladder: the profile cannot be opened: " << notice_.reason
                  << "; nothing in it was changed, and this run's progress is not saved\n";
    } else if (notice_.kind == ProfileNotice::Kind::OtherSalts) {
        std::cerr << "quizladder: the profile's coins and statistics were written with other store salts; "
                     "start with those salts, or with --start-afresh\n";
    }
    HeadlessDriver driver(*engine_, headlessClock_.get());
    driver.Frame();  // build the first scene
    // The bot goes straight to the play screen; it plays only on a profile the game can use.
    if (options_.botGames > 0 && notice_.kind != ProfileNotice::Kind::None) return kProfileUnusable;
    if (options_.botGames > 0) {
        return RunBot(driver, options_.botGames, options_.seed.value_or(std::random_device{}()), std::cout);
    }
    ScriptContext context;
    context.screenshot = [this](const std::filesystem::path& file) {
        return render::SaveScreenshot(engine_->root(), dataDir_ / "sprites", options_.windowWidth,
                                      options_.windowHeight, file);
    };
    if (options_.script.empty() || options_.script == "-") {
        return RunScript(std::cin, std::cout, std::cerr, driver, context);
    }
    std::ifstream file(options_.script);
    if (!file) {
        std::cerr << "script error: cannot open '" << options_.script << "'\n";
        return 1;
    }
    return RunScript(file, std::cout, std::cerr, driver, context);
}

}  // namespace app
