/*
 * Clicks through the home screen as a player does and compares what is stored, what plays and what
 * the widgets show. The first two tests cover music and sound, in the settings dialog and in the
 * home screen's combined switch, the first one also across a simulated restart. The rest share a
 * fixture that plants a question count and records analytics events: a language choice acts at
 * once, while the event and the emptying of the caches wait for the dialog to close.
 */
#include "shell/settings_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "questions/game_state.h"
#include "records/prefs.h"
#include "records/protected_prefs.h"
#include "support/home_harness.h"
#include "support/play_harness.h"
#include "ui/audio.h"
#include "ui/dropdown.h"
#include "ui/t_button.h"

namespace quiz {
namespace {

// The switches of the settings dialog, clicked through the home screen, then the game started again on
// the same profile: what was stored is what shows and what plays.
TEST(SettingsDialog, ItsSwitchesAreStoredActAtOnceAndSurviveARestart) {
    struct Case {
        const char* name;
        std::vector<const char*> clicks;
        // What is expected after all the clicks; both start on, so a switch clicked twice ends
        // where it began.
        bool music, sound;
    };
    const Case cases[] = {
        {"untouched", {}, true, true},
        {"music off", {"musicToggle"}, false, true},
        {"sound off", {"soundToggle"}, true, false},
        {"both off", {"musicToggle", "soundToggle"}, false, false},
        {"music off and on again", {"musicToggle", "musicToggle"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::HomeHarness home;
        EXPECT_TRUE(Music::playing());
        ASSERT_TRUE(home.Click("showSettingsButton"));
        home.Advance(0.4);
        ASSERT_TRUE(home.Visible("Settings"));
        // Drops what opening the dialog recorded, so that only the switches' own clicks are
        // counted below.
        home.sounds.clear();
        for (const char* toggle : c.clicks) ASSERT_TRUE(home.Click(toggle));
        EXPECT_EQ(std::count(home.sounds.begin(), home.sounds.end(), "Button2"),
                  static_cast<std::ptrdiff_t>(c.clicks.size()))
            << "every switch clicks";
        // At once, before the dialog closes.
        EXPECT_EQ(Music::playing(), c.music);
        EXPECT_EQ(Sound::effectsMuted(), !c.sound);
        // An absent key reads as 1 here, so the untouched case passes whether or not the dialog
        // writes anything.
        EXPECT_EQ(home.profile.store().GetInt("music_enabled", 1), c.music ? 1 : 0);
        EXPECT_EQ(home.profile.store().GetInt("sound_enabled", 1), c.sound ? 1 : 0);
        ASSERT_TRUE(home.Click("closeButton"));
        home.Advance(0.4);
        EXPECT_FALSE(home.Visible("Settings"));

        // A restart: the store read again from its file, the players' state gone, the screen built anew.
        CProtectedPrefs::ResetCaches();
        home.profile.Reopen();
        // Music keeps its state outside the scene, so without the reset the track from before the
        // restart could satisfy the checks below.
        Music::Reset();
        home.engine.scenes().Load(0);
        home.Advance(0.1);
        EXPECT_EQ(Music::playing(), c.music);
        EXPECT_EQ(Music::currentType(), Music::Type::Home) << "recorded even when it does not play";
        home.Click("showSettingsButton");
        home.Advance(0.4);
        auto* dialog = home.controller().GetDialog<SettingsDialog>(DialogType::Settings);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->musicToggle->IsOn(), c.music);
        EXPECT_EQ(dialog->soundToggle->IsOn(), c.sound);
        // The picture is a value of its own beside IsOn, so it is checked as well.
        EXPECT_EQ(home.engine.root().FindInTree("soundToggle")->Get<engine::Image>()->sprite(),
                  c.sound ? "switch_on" : "switch_off");
    }
}

TEST(SettingsDialog, TheHomeScreensCombinedSwitchTurnsSoundAndMusicOffAndOnAndTheOthersFollow) {
    support::HomeHarness home;
    auto* picture = home.engine.root().FindInTree("soundMusicButton")->Get<engine::Image>();
    EXPECT_EQ(picture->sprite(), "sound_on");
    ASSERT_TRUE(home.Click("soundMusicButton"));
    EXPECT_FALSE(Music::playing());
    EXPECT_TRUE(Sound::effectsMuted());
    // The fallback of -1 makes an absent key fail, so this proves that 0 was written.
    EXPECT_EQ(home.profile.store().GetInt("music_enabled", -1), 0);
    EXPECT_EQ(home.profile.store().GetInt("sound_enabled", -1), 0);
    EXPECT_EQ(picture->sprite(), "sound_off");
    // The settings dialog shows what the corner switch did, and its sound switch turns the corner's on.
    home.Click("showSettingsButton");
    home.Advance(0.4);
    auto* dialog = home.controller().GetDialog<SettingsDialog>(DialogType::Settings);
    EXPECT_FALSE(dialog->musicToggle->IsOn());
    EXPECT_FALSE(dialog->soundToggle->IsOn());
    // Music stays off here: one of the two being on is enough for the corner to show sound_on.
    home.Click("soundToggle");
    EXPECT_EQ(picture->sprite(), "sound_on");
    home.Click("closeButton");
    home.Advance(0.4);
    home.sounds.clear();
    ASSERT_TRUE(home.Click("soundMusicButton"));  // off again, as sound was on
    // From both off the switch turns both on, although music was already off before the previous
    // click.
    ASSERT_TRUE(home.Click("soundMusicButton"));
    EXPECT_TRUE(Music::playing());
    EXPECT_FALSE(Sound::effectsMuted());
    EXPECT_EQ(Music::currentType(), Music::Type::Home);
    EXPECT_EQ(home.sounds.back(), "music:Home") << "the current phase's track comes back";
}

// --- the language list ---

class SettingsLanguages : public ::testing::Test {
  protected:
    SettingsLanguages() {
        platform::Services().analytics = events;
        GameState::totalQuestions[4] = 40;  // a question file read in the language the dialog opened with
    }
    // totalQuestions is shared by the whole program, so the planted entry would otherwise reach
    // later tests.
    ~SettingsLanguages() override { GameState::Clear(); }
    SettingsDialog& Open() {
        home.Click("showSettingsButton");
        home.Advance(0.4);
        return *home.controller().GetDialog<SettingsDialog>(DialogType::Settings);
    }
    // The argument is a position in the dropdown, not a language index: entry 3 is Français,
    // stored as 2. The frame between the clicks lets the list come up before its entry is clicked.
    void Choose(int entry) {
        ASSERT_TRUE(home.Click("languageDropdown"));
        home.Frame();
        ASSERT_TRUE(home.Click("languageEntry" + std::to_string(entry)));
        home.Frame();
    }
    void CloseIt() {
        home.Click("Settings/Panel/closeButton");
        home.Advance(0.4);
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (auto& e : events->events) names.push_back(e.name);
        return names;
    }

    support::HomeHarness home;
    std::shared_ptr<support::RecordingAnalytics> events = std::make_shared<support::RecordingAnalytics>();
};

TEST_F(SettingsLanguages, ShowsTheStoredLanguageAndEntryOneForAnIndexTheListLacks) {
    struct Case {
        int stored;
        int entry;
        const char* caption;
    };
    for (const Case& c :
         {Case{6, 9, "Русский"}, Case{0, 10, "العربية"}, Case{42, 1, "English"}, Case{-1, 1, "English"}}) {
        // Index 6 sits at entry 9 and index 0 at entry 10; 42 and -1 belong to no entry and fall
        // back to entry 1, while the stored value stays 42 or -1.
        Prefs::SetLanguageIndex(c.stored);
        SettingsDialog& dialog = Open();
        EXPECT_EQ(dialog.dropdown->value(), c.entry) << c.stored;
        EXPECT_EQ(home.Text("languageDropdown"), c.caption) << c.stored;
        EXPECT_EQ(dialog.GetDropdownIndex(c.stored), c.entry) << c.stored;
        EXPECT_EQ(Prefs::LanguageIndex(), c.stored) << "showing stores nothing";
        CloseIt();
        EXPECT_TRUE(Events().empty()) << c.stored;
        // The planted count is still there, so closing without a choice left the caches alone.
        EXPECT_EQ(GameState::totalQuestions.count(4), 1u) << c.stored;
    }
}

TEST_F(SettingsLanguages, AChoiceSwitchesTheTextsAtOnceAndClosingEmptiesTheCachesAndReportsItOnce) {
    Open();
    Choose(3);  // Français
    EXPECT_EQ(Prefs::LanguageIndex(), 2);
    EXPECT_EQ(home.Text("playButton"), "Jouer") << "behind the dialog, at once";
    EXPECT_EQ(home.Text("Settings/Panel/title"), "Réglages");
    EXPECT_EQ(home.Text("languageDropdown"), "Français");
    EXPECT_FALSE(home.Visible("languageList"));
    EXPECT_EQ(GameState::totalQuestions.count(4), 1u) << "only closing empties the caches";
    Choose(0);  // Deutsch
    CloseIt();
    // Only the language in force at closing is reported; Français, chosen on the way, sends
    // nothing.
    EXPECT_EQ(Events(), (std::vector<std::string>{"SelectLanguage_German"}));
    EXPECT_TRUE(GameState::totalQuestions.empty());
    EXPECT_EQ(home.Text("playButton"), "Spielen");
}

// What counts at closing is the difference from the language the dialog opened with, not the
// number of choices made.
TEST_F(SettingsLanguages, ChangingAndChangingBackBeforeClosingSendsNothingAndKeepsTheCaches) {
    Open();
    Choose(10);  // العربية
    EXPECT_EQ(home.Text("playButton"), "العب");
    Choose(1);           // English again
    home.driver.Back();  // closes the dialog as the close button does
    home.Advance(0.4);
    EXPECT_FALSE(home.Visible("Settings"));
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(GameState::totalQuestions.count(4), 1u);
    EXPECT_EQ(home.Text("playButton"), "Play");
}

}  // namespace
}  // namespace quiz
