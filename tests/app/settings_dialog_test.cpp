#include "shell/settings_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/protected_prefs.h"
#include "support/home_harness.h"
#include "ui/audio.h"
#include "ui/t_button.h"

namespace quiz {
namespace {

// The switches of the settings dialog, clicked through the home screen, then the game started again on
// the same profile: what was stored is what shows and what plays.
TEST(SettingsDialog, ItsSwitchesAreStoredActAtOnceAndSurviveARestart) {
    struct Case {
        const char* name;
        std::vector<const char*> clicks;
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
        home.sounds.clear();
        for (const char* toggle : c.clicks) ASSERT_TRUE(home.Click(toggle));
        EXPECT_EQ(std::count(home.sounds.begin(), home.sounds.end(), "Button2"),
                  static_cast<std::ptrdiff_t>(c.clicks.size()))
            << "every switch clicks";
        // At once, before the dialog closes.
        EXPECT_EQ(Music::playing(), c.music);
        EXPECT_EQ(Sound::effectsMuted(), !c.sound);
        EXPECT_EQ(home.profile.store().GetInt("music_enabled", 1), c.music ? 1 : 0);
        EXPECT_EQ(home.profile.store().GetInt("sound_enabled", 1), c.sound ? 1 : 0);
        ASSERT_TRUE(home.Click("closeButton"));
        home.Advance(0.4);
        EXPECT_FALSE(home.Visible("Settings"));

        // A restart: the store read again from its file, the players' state gone, the screen built anew.
        CProtectedPrefs::ResetCaches();
        home.profile.Reopen();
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
    EXPECT_EQ(home.profile.store().GetInt("music_enabled", -1), 0);
    EXPECT_EQ(home.profile.store().GetInt("sound_enabled", -1), 0);
    EXPECT_EQ(picture->sprite(), "sound_off");
    // The settings dialog shows what the corner switch did, and its sound switch turns the corner's on.
    home.Click("showSettingsButton");
    home.Advance(0.4);
    auto* dialog = home.controller().GetDialog<SettingsDialog>(DialogType::Settings);
    EXPECT_FALSE(dialog->musicToggle->IsOn());
    EXPECT_FALSE(dialog->soundToggle->IsOn());
    home.Click("soundToggle");
    EXPECT_EQ(picture->sprite(), "sound_on");
    home.Click("closeButton");
    home.Advance(0.4);
    home.sounds.clear();
    ASSERT_TRUE(home.Click("soundMusicButton"));  // off again, as sound was on
    ASSERT_TRUE(home.Click("soundMusicButton"));
    EXPECT_TRUE(Music::playing());
    EXPECT_FALSE(Sound::effectsMuted());
    EXPECT_EQ(Music::currentType(), Music::Type::Home);
    EXPECT_EQ(home.sounds.back(), "music:Home") << "the current phase's track comes back";
}

}  // namespace
}  // namespace quiz
