// The host-voice switch of the home screen's settings: stored at once, and shown as stored.
#include <gtest/gtest.h>

#include "records/prefs.h"
#include "support/home_harness.h"

namespace quiz {
namespace {

TEST(HostSwitchInTheSettings, IsStoredAtOnceAndShowsTheStoredStateWhenOpenedAgain) {
    support::HomeHarness home;
    ASSERT_TRUE(home.Click("showSettingsButton"));
    home.Advance(0.4);
    // Good for this load of the scene only; after the reload below the node is looked up anew.
    engine::Image* picture = home.engine.root().FindInTree("mcToggle")->Get<engine::Image>();
    EXPECT_EQ(picture->sprite(), "switch_on") << "on by default";
    // Drops the sound of opening the settings, so that only the switch's own is compared.
    home.sounds.clear();
    ASSERT_TRUE(home.Click("mcToggle"));
    EXPECT_FALSE(Prefs::MCEnabled());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(home.profile.store().GetInt("mc_enabled", -1), 0);
    EXPECT_EQ(picture->sprite(), "switch_off");
    EXPECT_EQ(home.sounds, std::vector<std::string>{"Button2"});

    home.engine.scenes().Load(0);
    home.Advance(0.1);
    ASSERT_TRUE(home.Click("showSettingsButton"));
    home.Advance(0.4);
    EXPECT_EQ(home.engine.root().FindInTree("mcToggle")->Get<engine::Image>()->sprite(), "switch_off");
}

}  // namespace
}  // namespace quiz
