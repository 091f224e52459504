/*
 * Drives the home screen by clicks and back presses and reads the outcome from fake services, the
 * dialog controller and the recorded sounds. The first fixture puts its fakes into the global
 * services before the screen is built, and each test then calls Build, which also runs the first
 * frame. A second fixture registers three small screens and follows loads between them, with and
 * without the fader. Music, preferences and the service registry are global state, so what a test
 * needs from them has to be set before the screen starts.
 */
#include "shell/home_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics.h"
#include "platform/leaderboard.h"
#include "platform/localization.h"
#include "records/prefs.h"
#include "shell/first_scene_controller.h"
#include "shell/game_master.h"
#include "support/ui_fixture.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/config_controller.h"
#include "ui/ok_dialog.h"
#include "ui/screen_fader.h"
#include "ui/toast.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

using testing::Sound;

// SetLanguage only records its argument and leaves Language() at "English", so events carry
// language=English whatever was set. Translate adds angle brackets, which shows that a text really
// went through translation: PressBackToQuit appears as <PressBackToQuit>.
struct FakeLocalization final : platform::Localization {
    std::string language = "English";
    std::vector<std::string> set;
    std::string Language() const override { return language; }
    void SetLanguage(std::string_view name) override { set.emplace_back(name); }
    std::string Translate(std::string_view phrase) override { return "<" + std::string(phrase) + ">"; }
};

// One object plays both services and writes to one log, so a test can also check the order between
// showing the leaderboard and logging the event.
struct Recorder final : platform::Analytics, platform::Leaderboard {
    std::vector<std::string> log;
    void LogEvent(std::string_view name, const platform::AnalyticsParams& params) override {
        std::string line(name);
        // Each parameter is appended as " key=value", giving lines such as "Home_Review
        // language=English". std::get throws if a parameter holds something other than a string,
        // so a test logging a number would fail here.
        for (auto& [key, value] : params) line += " " + key + "=" + std::get<std::string>(value);
        log.push_back(line);
    }
    // The callback runs before this call returns, so signing in needs no extra frame in the tests.
    void Authenticate(std::function<void(bool)> done) override { done(true); }
    void ReportScore(std::int64_t, std::string_view, std::function<void(bool)> done) override { done(true); }
    void ShowLeaderboard() override { log.emplace_back("boards shown"); }
};

// The home screen as the app builds it, with stand-in dialogs for the kinds that exist elsewhere.
class HomeScreenTest : public testing::UiTest {
  protected:
    HomeScreenTest() {
        // The music state is static and outlives a test, so it is reset both before and after each
        // one.
        Music::Reset();
        platform::Services().localization = localization;
        platform::Services().analytics = recorder;
        platform::Services().leaderboard = recorder;
        Prefs::SetLanguageIndex(1);  // chosen before: no language dialog, but where a test says so
    }
    ~HomeScreenTest() override { Music::Reset(); }

    HomeScreen& Build(const std::vector<DialogType>& dialogs = {DialogType::Bet, DialogType::Settings}) {
        // The optional keeps the screen alive after Build returns. A second Build replaces it, and
        // references from the first call must not be used after that.
        home_.emplace(BuildHomeScreen(engine.root()));
        // The hook has to be set before the first frame below, because that is when the screen
        // starts and runs the upkeep.
        home_->controller.questionBankUpkeep = [this] { ++upkeeps; };
        // Only the listed kinds are added here. A button whose dialog kind was not built opens
        // nothing, which some tests rely on.
        for (DialogType type : dialogs) ui::BuildOkDialog(home_->dialogs, type, "Title", "Message");
        Frame();
        return *home_;
    }
    engine::Node& Node(std::string_view name) { return *engine.root().FindInTree(name); }
    bool Showing(DialogType type) { return controller->IsDialogShowing(type); }

    std::shared_ptr<FakeLocalization> localization = std::make_shared<FakeLocalization>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    int upkeeps = 0;

  private:
    std::optional<HomeScreen> home_;
};

TEST_F(HomeScreenTest, StartSetsTheStoredLanguagePlaysHomeMusicRunsTheUpkeepAndCapsTheFrameRate) {
    // This overwrites the index 1 set by the fixture and must come before Build, since the start
    // reads it. Index 5 stands for Italian.
    Prefs::SetLanguageIndex(5);
    Build();
    EXPECT_EQ(localization->set, (std::vector<std::string>{"Italian"}));
    EXPECT_EQ(Music::currentType(), Music::Type::Home);
    EXPECT_EQ(upkeeps, 1);
    EXPECT_EQ(engine.targetFrameRate, FirstSceneController::FRAME_RATE);
    EXPECT_NE(GameMaster::instance, nullptr);
    // Half a second is well past the tenth of a second after which the language dialog would
    // appear.
    Advance(0.5);
    EXPECT_FALSE(Showing(DialogType::SelectLanguage)) << "a language was chosen before";
}

TEST_F(HomeScreenTest, TheVeryFirstStartAsksForALanguageATenthOfASecondLater) {
    // Removing the key undoes the language set by the fixture, so the profile looks as if no
    // choice was ever made.
    store->DeleteKey("current_language");
    Build({});
    // The checks lie on both sides of the delay: at 0.05 s the dialog is not there yet, at 0.15 s
    // it is.
    Advance(0.05);
    EXPECT_FALSE(Showing(DialogType::SelectLanguage));
    Advance(0.1);
    EXPECT_TRUE(Showing(DialogType::SelectLanguage));
}

// Presses back twice, `gap` seconds apart.
class BackKeyTest : public HomeScreenTest, public ::testing::WithParamInterface<std::pair<double, bool>> {};

TEST_P(BackKeyTest, QuitsOnASecondPressWithinTwoSecondsOtherwiseShowsTheHintAgain) {
    auto [gap, quits] = GetParam();
    auto& home = Build();
    Back();
    EXPECT_TRUE(Toast::instance->isShowing);
    EXPECT_EQ(Toast::instance->messageTransform->text(), "<PressBackToQuit>");
    // The clock and the engine keep separate time, so both are moved by the same gap.
    clock->Advance(gap);
    Advance(gap);
    Back();
    EXPECT_EQ(engine.quitRequested(), quits);
    if (!quits) {
        // A press that comes too late counts as a new first press: lastTime moves to the present
        // and the two seconds begin again.
        EXPECT_DOUBLE_EQ(home.controller.lastTime, CUtils::GetCurrentTimeInMills()) << "the hint again";
    }
}

// One gap lies on each side of the two-second limit: 1.5 s quits, 2.5 s shows the hint again.
INSTANTIATE_TEST_SUITE_P(Gaps, BackKeyTest, ::testing::Values(std::pair{1.5, true}, std::pair{2.5, false}));

TEST_F(HomeScreenTest, BackWithADialogOpenIsTheDialogsAndDoesNotArmTheQuit) {
    auto& home = Build();
    Click(Node("showSettingsButton"));
    Advance(0.4);
    ASSERT_TRUE(Showing(DialogType::Settings));
    Back();
    Advance(0.4);
    EXPECT_FALSE(controller->IsDialogShowing());
    // A lastTime of 0 means that no press has been counted. If closing the dialog set it, the next
    // back press would quit at once.
    EXPECT_EQ(home.controller.lastTime, 0);
    EXPECT_FALSE(Toast::instance->isShowing);
    Back();  // the first press that counts only shows the hint
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_TRUE(Toast::instance->isShowing);
}

TEST_F(HomeScreenTest, ButtonsAreNamedAfterTheOperationsTheyCall) {
    // Each row gives the outcome of one click. An empty "opens" means that no dialog at all may be
    // showing afterwards.
    struct Case {
        const char* button;
        std::optional<DialogType> opens;
        std::vector<Sound> sounds;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"playButton", DialogType::Bet, {}, {}},
        {"showSettingsButton", DialogType::Settings, {{SoundButton::Button2, 0.5f}}, {}},
        {"showExpertDialogButton", std::nullopt, {}, {}},  // no such dialog yet: nothing opens
        {"showStatisticDialogButton", DialogType::Statistic, {}, {}},
        {"shopButton", std::nullopt, {}, {}},
        {"coinShopButton", std::nullopt, {}, {}},
        {"showLeaderboardButton", std::nullopt, {}, {"boards shown", "Show_Leaderboard language=English"}},
    };
    // Build adds only the Bet and Settings dialogs, so the Statistic dialog expected above comes
    // from the home screen itself, and the two shop buttons find nothing to open.
    Build();
    for (const Case& c : cases) {
        controller->CloseCurrentDialog();
        Advance(0.4);
        // The records are cleared only after the previous dialog has had 0.4 s to close, so
        // nothing from that closing counts towards this case.
        sounds.clear();
        recorder->log.clear();
        Click(Node(c.button));
        Advance(0.4);
        if (c.opens) {
            EXPECT_TRUE(Showing(*c.opens)) << c.button;
        } else {
            EXPECT_FALSE(controller->IsDialogShowing()) << c.button;
        }
        EXPECT_EQ(sounds, c.sounds) << c.button;
        EXPECT_EQ(recorder->log, c.log) << c.button;
    }
}

TEST_F(HomeScreenTest, ReviewLoadsTheReviewScreenWithTheConfirmSoundAndAnEvent) {
    std::vector<int> loaded;
    // The loader captures a local vector by reference, so it may only run while this test is still
    // in progress.
    engine.scenes().Register(REVIEW_SCENE, [&](engine::Node&) { loaded.push_back(REVIEW_SCENE); });
    Build();
    Click(Node("reviewButton"));
    EXPECT_EQ(loaded, (std::vector<int>{REVIEW_SCENE}));
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundButton::Default, 0.5f}}));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"Home_Review language=English"}));
}

TEST_F(HomeScreenTest, TheShopOpensOnThePageOfItsButton) {
    Build({DialogType::Shop});
    std::vector<int> pages;
    // The controller instance exists only once the screen is built, so the hook is set after Build
    // and before the click. It receives the shop dialog together with the page, here 1 for the
    // ruby button.
    HomeController::instance->turnShopPage = [&](Dialog& shop, int page) {
        EXPECT_EQ(shop.dialogType, DialogType::Shop);
        pages.push_back(page);
    };
    Click(Node("rubyShopButton"));
    Advance(0.4);
    EXPECT_TRUE(Showing(DialogType::Shop));
    EXPECT_EQ(pages, (std::vector<int>{1}));
}

// --- screen changes ---

class SceneFlowTest : public testing::UiTest {
  protected:
    // Each scene index builds a screen with the same button name, so a lookup of "button" finds
    // the one on the screen that is up. Scene 0 is loaded here, which is why the expected build
    // lists begin with 0.
    SceneFlowTest() {
        for (int i = 0; i < 3; ++i) {
            engine.scenes().Register(i, [this, i](engine::Node& root) {
                auto& screen = root.AddChild("screen" + std::to_string(i));
                screen.Stretch();
                screen.Add<BaseController>();
                auto& button = ui::AddButton(screen, "button", "", {0.5f, 0.5f});
                button.AddListener([this] { ++presses; });
                built.push_back(i);
            });
        }
        engine.scenes().Load(0);
        Frame();
    }
    int presses = 0;
    std::vector<int> built;
};

TEST_F(SceneFlowTest, ThePersistentServicesObjectOutlivesScreenChangesAndStaysAlone) {
    GameMaster* first = GameMaster::instance;
    ASSERT_NE(first, nullptr);
    // It carries the game configuration for the whole run.
    ConfigController* config = ConfigController::instance;
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(&config->node(), &first->node());
    ScreenFader* fader = ScreenFader::instance;
    // The second argument chooses the fader; with false the new screen is built by the next frame,
    // without waiting for a curtain.
    CUtils::LoadScene(1, false);
    Frame();
    EXPECT_EQ(built, (std::vector<int>{0, 1}));
    EXPECT_EQ(GameMaster::instance, first);
    BuildGameMaster(engine.root());  // a later copy goes at once, and takes over nothing
    Frame();
    EXPECT_EQ(GameMaster::instance, first);
    EXPECT_EQ(ConfigController::instance, config);
    EXPECT_EQ(ScreenFader::instance, fader);
    // The copies are counted after a frame, because the extra object leaves the tree only then.
    int copies = 0;
    for (auto& child : engine.root().children()) copies += child->name() == "GameMaster" ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

TEST_F(SceneFlowTest, TheFaderCoversTheScreenBlocksPressesLoadsThenUncoversTheNewScreen) {
    CUtils::LoadScene(2, true);
    Frame();
    EXPECT_EQ(ScreenFader::instance->state(), "ScreenFader_Out");
    // The new scene is not built yet, so this finds the old screen's button, under the curtain.
    Click(*engine.root().FindInTree("button"));
    EXPECT_EQ(presses, 0) << "the curtain takes the press";
    // The load happens when the screen is fully covered, one DURATION after the request. The
    // second DURATION uncovers it, and the extra 0.05 s makes sure the blocker has been switched
    // off.
    Advance(ScreenFader::DURATION);
    EXPECT_EQ(built, (std::vector<int>{0, 2}));
    EXPECT_EQ(ScreenFader::instance->state(), "ScreenFader_In");
    EXPECT_EQ(engine.root().children().back()->name(), "GameMaster") << "drawn over the new screen";
    Advance(ScreenFader::DURATION + 0.05);
    EXPECT_FALSE(ScreenFader::instance->blocker->activeSelf());
    Click(*engine.root().FindInTree("button"));
    EXPECT_EQ(presses, 1);
}

TEST_F(SceneFlowTest, ReloadLoadsTheCurrentScreenAgain) {
    CUtils::ReloadScene(false);
    Frame();
    EXPECT_EQ(built, (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace quiz
