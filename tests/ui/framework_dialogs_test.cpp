/*
 * Drives the ready-made dialogs, the buttons that open them and the canvas fade through the test
 * fixture's engine. A test builds widgets under a shared screen node, steps frames, clicks nodes
 * found by name, then reads back callbacks, recorded sounds, animator state and stored settings. A
 * dialog has to go through Open, or be shown by a button, before its widgets are clicked. Closing
 * takes time as well, so tests that reopen a dialog advance 0.4 s first.
 */
#include <gtest/gtest.h>

#include "records/protected_prefs.h"
#include "support/ui_fixture.h"
#include "ui/audio.h"
#include "ui/button_open_dialog.h"
#include "ui/fade_canvas_group.h"
#include "ui/ok_dialog.h"
#include "ui/pause_dialog.h"
#include "ui/scene_index.h"
#include "ui/ui_builder.h"
#include "ui/yes_no_dialog.h"

namespace quiz {
namespace {

using testing::Sound;

class FrameworkDialogsTest : public testing::UiTest {
  protected:
    FrameworkDialogsTest() { screen.Stretch(); }
    // Clears the sound list last, so later comparisons cover only what the test's own clicks
    // played.
    void Open(Dialog& dialog) {
        Frame();  // start hooks
        controller->ShowDialog(&dialog, DialogShow::REPLACE_CURRENT);
        Advance(0.4);
        sounds.clear();
    }
    // Dereferences the search result directly, so the name must exist in the dialog's tree.
    engine::Node& Widget(Dialog& dialog, std::string_view name) { return *dialog.node().FindInTree(name); }

    engine::Node& screen = engine.root().AddChild("screen");
};

TEST_F(FrameworkDialogsTest, OkDialogRunsItsCallbackWithTheConfirmSoundAndCloses) {
    auto& dialog = ui::BuildOkDialog(screen, DialogType::RateGame, "QuitGameTitle", "QuitGameMess");
    int oks = 0;
    dialog.onOkClick = [&] { ++oks; };
    Open(dialog);
    EXPECT_EQ(dialog.title->text(), "QuitGameTitle");  // no localization installed: the phrase name
    Click(Widget(dialog, "okButton"));
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundButton::Default, 0.5f}}));
    EXPECT_EQ(dialog.animator->state(), DialogAnimator::State::Closing);
}

TEST_F(FrameworkDialogsTest, YesNoDialogRunsTheChosenCallbackBeforeItsSoundThenCloses) {
    auto& dialog = ui::BuildYesNoDialog(screen, DialogType::RateGame, "QuitGameTitle", "QuitGameMess");
    std::vector<std::string> events;
    // The text records how many sounds had been played when the callback ran; "yes with 0 sounds"
    // therefore proves the callback came before the sound.
    dialog.onYesClick = [&] { events.push_back("yes with " + std::to_string(sounds.size()) + " sounds"); };
    dialog.onNoClick = [&] { events.push_back("no"); };
    Open(dialog);
    Click(Widget(dialog, "yesButton"));
    EXPECT_EQ(events, (std::vector<std::string>{"yes with 0 sounds"}));
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundButton::Default, 0.5f}}));
    // Lets the close run before the same dialog is shown again for the No branch.
    Advance(0.4);
    Open(dialog);
    Click(Widget(dialog, "noButton"));
    EXPECT_EQ(events.back(), "no");
    EXPECT_EQ(dialog.animator->state(), DialogAnimator::State::Closing);
}

TEST_F(FrameworkDialogsTest, QuitGameDialogQuitsOnYes) {
    auto& dialog = ui::BuildQuitGameDialog(screen, DialogType::RateGame);
    Open(dialog);
    // No goes first, while no quit has been requested, so the false result can be put down to this
    // button.
    Click(Widget(dialog, "noButton"));
    EXPECT_FALSE(engine.quitRequested());
    Advance(0.4);
    Open(dialog);
    Click(Widget(dialog, "yesButton"));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(FrameworkDialogsTest, PauseDialogShowsTheStoredSettingsAndStoresItsSwitchesOnContinue) {
    // Only the sound setting is written here; the music switch is expected to be on without the
    // test storing anything.
    CProtectedPrefs::SetBool("sound_enabled", false);
    // Music is reached through static calls, so it is reset at both ends to keep its state out of
    // other tests.
    Music::Reset();
    Music::Play(Music::Type::StartQuest);
    auto& dialog = ui::BuildPauseDialog(screen);
    Open(dialog);
    ASSERT_NE(dialog.music, nullptr);
    ASSERT_NE(dialog.sound, nullptr);
    EXPECT_TRUE(dialog.music->isOn());
    EXPECT_FALSE(dialog.sound->isOn());
    Click(Widget(dialog, "music"));
    Click(Widget(dialog, "sound"));
    EXPECT_EQ(sounds, (std::vector<Sound>(2, {SoundButton::Default, 0.5f})));
    EXPECT_TRUE(PauseDialog::MusicSetting()) << "stored only when the dialog is left";
    // In this dialog noButton is the one that continues the game: it stores both switches and
    // loads no scene, so the current scene stays -1.
    Click(Widget(dialog, "noButton"));
    EXPECT_FALSE(PauseDialog::MusicSetting());
    EXPECT_TRUE(PauseDialog::SoundSetting());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt("music_enabled", -1), 0);
    EXPECT_FALSE(Music::playing()) << "applied at once";
    // Qualified because the using-declaration above makes a bare Sound mean the fixture's record
    // type.
    EXPECT_FALSE(quiz::Sound::effectsMuted());
    EXPECT_EQ(engine.scenes().current(), -1);
    Music::Reset();
}

TEST_F(FrameworkDialogsTest, PauseDialogMenuStoresTheSettingsAndLoadsTheHomeScreen) {
    bool homeBuilt = false;
    // The scene builder is registered before the click, and its flag is read right after it, so
    // the load has to happen within Click.
    engine.scenes().Register(HOME_SCENE, [&](engine::Node&) { homeBuilt = true; });
    auto& dialog = ui::BuildPauseDialog(screen);
    Open(dialog);
    Click(Widget(dialog, "music"));
    Click(Widget(dialog, "yesButton"));
    EXPECT_TRUE(homeBuilt);
    EXPECT_FALSE(PauseDialog::MusicSetting());
}

TEST_F(FrameworkDialogsTest, OpeningButtonsClickThenShowTheirDialog) {
    auto& pause = ui::BuildPauseDialog(screen);
    auto& rate = ui::BuildOkDialog(screen, DialogType::RateGame, "QuitGameTitle", "QuitGameMess");
    auto& open = ui::AddButton(screen, "rateButton", "", {0.5f, 0.1f}).node().Add<ButtonOpenDialog>();
    open.dialogType = DialogType::RateGame;
    open.dialogShow = DialogShow::OVER_CURRENT;
    auto& pauseButton = ui::AddButton(screen, "pauseButton", "", {0.5f, 0.2f}).node().Add<ButtonPause>();
    Frame();
    Click(pauseButton.node());
    EXPECT_EQ(controller->current(), &pause);
    EXPECT_EQ(sounds, (std::vector<Sound>{{SoundButton::Button2, 0.5f}}));
    // The sound list was not cleared, so the pause button's sound is still the first of the two
    // counted below.
    Advance(0.4);
    open.OnButtonClick();  // the pause dialog covers the button
    EXPECT_EQ(controller->current(), &rate);
    // OVER_CURRENT keeps the pause dialog in the list beneath the new one, which comes last and is
    // the current one.
    EXPECT_EQ(controller->dialogs(), (std::vector<Dialog*>{&pause, &rate}));
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(FrameworkDialogsTest, FadeSetsTheStartAtOnceAndReachesTheEndAfterItsDuration) {
    auto& node = screen.AddChild("answer");
    auto& fade = node.Add<FadeCanvasGroup>();
    fade.Fade(0, 1, 0.4f);
    // Nothing in the test adds a CanvasGroup; Fade has to provide it on the node.
    auto* group = node.Get<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0);
    Advance(0.2);
    // Halfway through, out-quad gives 1 - 0.5 × 0.5 = 0.75, while a linear fade would stand at 0.5
    // and fail the check.
    EXPECT_GT(group->alpha(), 0.5f) << "default ease: out-quad";
    EXPECT_LT(group->alpha(), 1);
    fade.Fade(1, 0, 0.3f);  // a new fade replaces the running one
    EXPECT_EQ(group->alpha(), 1);
    // By now 0.55 s have passed since the first fade began, so had it survived it would have run
    // to its end value of 1.
    Advance(0.35);
    EXPECT_EQ(group->alpha(), 0);
}

}  // namespace
}  // namespace quiz
