// The rating prompt: its three panels, what each choice remembers, and when it is offered at all.
#include "shell/rate_dialog.h"

#include <gtest/gtest.h>

#include "platform/desktop/nettle_crypto.h"
#include "platform/shell.h"
#include "platform/store.h"
#include "records/prefs.h"
#include "records/protected_prefs.h"
#include "support/ui_fixture.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/ok_dialog.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

// Returning true makes callers take the address as opened, so the steps that follow a successful
// visit run too.
struct RecordingShell final : platform::Shell {
    std::vector<std::string> opened;
    bool OpenUrl(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
};

class RateDialogTest : public testing::UiTest {
  protected:
    RateDialogTest() {
        platform::Services().shell = shell;
        // The counters and the rating flag live in the protected store.
        platform::Services().crypto = std::make_shared<platform::desktop::NettleCrypto>();
        settings->Set("links.storePageUrl", "https://store.example/apps/");
        settings->Set("links.feedbackMail", "players@quiz.example");
        screen.Stretch();
    }
    // Builds the dialog without showing it, for tests that check when the prompt appears. Open
    // does the same, then shows it and waits 0.5 s so that presses do not fall into the opening.
    RateDialog& Build() {
        RateDialog& dialog = BuildRateDialog(screen);
        Frame();
        return dialog;
    }
    RateDialog& Open() {
        RateDialog& dialog = Build();
        controller->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
        Advance(0.5);
        return dialog;
    }
    void Star(int index) {
        // The index counts from 0, so Star(3) presses the fourth star and yields a rate of 4.
        Click(*screen.Find("RateGame/Panel/slides/rate1/starGroup/star" + std::to_string(index)));
    }
    void Press(const char* button) { Click(*screen.Find(std::string("RateGame/Panel/slides/") + button)); }
    int Lit() {
        int n = 0;
        // The first child of each star is its lit picture, so counting the active ones gives the
        // number of lit stars.
        for (auto& star : screen.Find("RateGame/Panel/slides/rate1/starGroup")->children())
            n += star->children().front()->activeSelf() ? 1 : 0;
        return n;
    }
    bool Rated() { return CUtils::IsGameRated(); }
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    engine::Node& screen = engine.root().AddChild("screen");
};

TEST_F(RateDialogTest, TheRateButtonDoesNothingUntilAStarIsChosenAndStarsLightUpToTheChosenOne) {
    RateDialog& dialog = Open();
    // With no star chosen, the press must lead neither to the store panel nor to the feedback
    // panel.
    Press("rate1/rateButton");
    Advance(0.5);
    EXPECT_FALSE(dialog.rate2->activeSelf());
    EXPECT_FALSE(dialog.rate3->activeSelf());
    EXPECT_EQ(Lit(), 0);
    Star(3);
    EXPECT_EQ(Lit(), 4);
    EXPECT_EQ(dialog.starGroup->currentRate, 4);
    // Choosing a lower star also puts out the ones above it: the count falls from 4 to 2.
    Star(1);
    EXPECT_EQ(Lit(), 2);
    EXPECT_EQ(dialog.starGroup->currentRate, 2);
}

TEST_F(RateDialogTest, FiveStarsSlideToTheStorePanelWhichANextPromptOpensOnUntilTheStoreIsVisited) {
    RateDialog& dialog = Open();
    Star(4);
    Press("rate1/rateButton");
    Frame();
    // The star panel slides out to the left while the store panel comes in from the right.
    EXPECT_TRUE(dialog.rate2->activeSelf());
    // After a single frame the slide has only begun, so the store panel is active but still to the
    // right of its final place at 0.
    EXPECT_GT(dialog.rate2->localX(), 0);
    Advance(0.35);
    EXPECT_FLOAT_EQ(dialog.rate1->localX(), -RateDialog::kSlide);
    EXPECT_FLOAT_EQ(dialog.rate2->localX(), 0);
    // Five stars are noted in the plain store, separately from the rated flag. The note makes the
    // next prompt open on the store panel, while the flag stays off until the store button is
    // pressed.
    EXPECT_EQ(platform::PrefsStore().GetInt("rated_5_stars", 0), 1);
    EXPECT_FALSE(Rated());

    // Closed from the store panel: still offered, and opens on the store panel.
    controller->CloseDialog(DialogType::RateGame);
    Advance(0.5);
    controller->ShowDialog(DialogType::RateGame, DialogShow::REPLACE_CURRENT);
    Advance(0.5);
    EXPECT_TRUE(dialog.rate2->activeSelf());
    EXPECT_FALSE(dialog.rate1->activeSelf());
    // Sounds from the star and rate presses are dropped, so the list below holds only that of the
    // store button.
    sounds.clear();
    Press("rate2/storeButton");
    EXPECT_EQ(shell->opened, std::vector<std::string>{"https://store.example/apps/org.quizladder.game"});
    EXPECT_EQ(sounds, (std::vector<testing::Sound>{{SoundButton::Default, 0.5f}}));
    EXPECT_TRUE(Rated());
    Advance(0.5);
    EXPECT_FALSE(controller->IsDialogShowing(DialogType::RateGame));
}

TEST_F(RateDialogTest, FewerStarsOfferTheFeedbackMailAndThePromptIsNeverOfferedAgain) {
    RateDialog& dialog = Open();
    // Index 2 means three stars, which is below the five that lead to the store panel.
    Star(2);
    Press("rate1/rateButton");
    Advance(0.35);
    EXPECT_TRUE(dialog.rate3->activeSelf());
    EXPECT_FLOAT_EQ(dialog.rate3->localX(), 0);
    EXPECT_TRUE(Rated());  // at once, whether or not the player writes
    Press("rate3/feedbackButton");
    EXPECT_EQ(shell->opened, std::vector<std::string>{"mailto:players@quiz.example"});
    Advance(0.5);

    auto& offer = screen.Add<ShowRateDialog>();
    offer.Show();
    // One second is far longer than the prompt's usual delay, so the dialog stays away because of
    // the rated flag and not because it is still waiting.
    Advance(1);
    EXPECT_FALSE(controller->IsDialogShowing(DialogType::RateGame));
}

TEST_F(RateDialogTest, ThePromptWaitsAShortMomentAndNeverCoversAnotherDialog) {
    Build();
    auto& other = ui::BuildOkDialog(screen, DialogType::Settings, "T", "M");
    auto& offer = screen.Add<ShowRateDialog>();
    Frame();
    controller->ShowDialog(DialogType::Settings, DialogShow::REPLACE_CURRENT);
    // An offer made while another dialog shows is dropped, not postponed. Were it postponed, the
    // prompt would come up after Settings closes and the check at 0.25 s below would fail.
    offer.Show();
    Advance(1);
    EXPECT_FALSE(controller->IsDialogShowing(DialogType::RateGame));

    controller->CloseDialog(DialogType::Settings);
    Advance(0.5);
    ASSERT_FALSE(other.IsShowing());
    offer.Show();
    // The two checks place the delay between 0.25 s and 0.35 s after Show.
    Advance(0.25);
    EXPECT_FALSE(controller->IsDialogShowing(DialogType::RateGame));
    Advance(0.1);
    EXPECT_TRUE(controller->IsDialogShowing(DialogType::RateGame));
}

TEST_F(RateDialogTest, TheHomeScreenOffersItAfterThreeGamesAtMostOnceADay) {
    Build();
    // A screen start with the offer on it, as the home screen has.
    auto start = [this] {
        // A fresh component plays the part of a new screen start. Its game threshold is set before
        // time advances, so it is known when the component starts.
        screen.Add<ShowRateDialog>().showAfterGames = 3;
        Advance(0.5);
        bool shown = controller->IsDialogShowing(DialogType::RateGame);
        controller->CloseDialog(DialogType::RateGame);
        Advance(0.5);
        return shown;
    };
    // Two games are below the threshold and three reach it. After the first showing, 23 hours are
    // too few, and one more hour completes the day, so the prompt is offered again.
    Prefs::SetNumGames(2);
    EXPECT_FALSE(start());
    Prefs::SetNumGames(3);
    EXPECT_TRUE(start());
    clock->Advance(23 * 3600);
    EXPECT_FALSE(start());
    clock->Advance(3600);
    EXPECT_TRUE(start());
}

TEST_F(RateDialogTest, TheRateButtonOpensTheStorePageEvenForAPlayerWhoRatedAndCarriesThePackage) {
    // The rated flag silences the prompt, but the button does not depend on it and still opens the
    // store page.
    CUtils::SetRateGame();
    auto& button = ui::AddButton(screen, "rate", "", {0.5f, 0.5f});
    button.node().Add<ButtonRate>();
    Frame();
    Click(button.node());
    EXPECT_EQ(shell->opened, std::vector<std::string>{"https://store.example/apps/org.quizladder.game"});
    EXPECT_EQ(sounds, (std::vector<testing::Sound>{{SoundButton::Button2, 0.5f}}));
}

TEST_F(RateDialogTest, WithoutAddressesTheStoreAndFeedbackButtonsAreHidden) {
    // The fixture has already set both addresses, so they are overwritten before Build, whose
    // first frame settles which buttons are visible.
    settings->Set("links.storePageUrl", "");
    settings->Set("links.feedbackMail", "");
    Build();
    EXPECT_FALSE(screen.Find("RateGame/Panel/slides/rate2/storeButton")->activeSelf());
    EXPECT_FALSE(screen.Find("RateGame/Panel/slides/rate3/feedbackButton")->activeSelf());
    EXPECT_TRUE(CUtils::StorePageAddress().empty());
}

}  // namespace
}  // namespace quiz
