/*
 * Runs the rating prompt from its timed offer to the player's choice. ShowRateDialog decides
 * whether to ask and opens the dialog through DialogController. StarGroup records the chosen stars
 * in currentRate, which RateDialog::OnRateClick reads to slide in either the store panel or the
 * feedback panel. BuildRateDialog creates the nodes and sets the pointers that the methods rely
 * on.
 */
#include "shell/rate_dialog.h"

#include <string>

#include "engine/tween.h"
#include "platform/shell.h"
#include "platform/store.h"
#include "records/prefs.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/dialog_controller.h"
#include "ui/timer.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
// Set to 1 once five stars are submitted; Show then opens on the store panel instead of the stars.
constexpr const char* kRatedFiveStars = "rated_5_stars";

void ConfirmSound() {
    Sound::PlayButton(Sound::Button::Default, 0.5f);
}
}  // namespace

void StarGroup::Start() {
    // Counts every child, with or without a button, so that the index matches the position OnClick
    // counts to. Each listener keeps its own copy.
    int index = 0;
    for (auto& star : node().children()) {
        if (auto* button = star->Get<engine::Button>())
            button->AddListener([this, index] { OnClick(index); });
        ++index;
    }
}

void StarGroup::OnClick(int index) {
    int i = 0;
    for (auto& star : node().children()) {
        // A click on index 2 lights stars 0, 1 and 2, darkens 3 and 4, and makes currentRate 3.
        if (!star->children().empty()) star->children().front()->SetActive(i <= index);
        ++i;
    }
    currentRate = index + 1;
}

void RateDialog::Start() {
    Dialog::Start();
    BindButton("closeButton", [this] {
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
    // These names must match the ones BuildRateDialog gives its buttons.
    BindButton("rateButton", [this] { OnRateClick(); });
    BindButton("storeButton", [this] { OnGotoStore(); });
    BindButton("feedbackButton", [this] { OnGiveFeedback(); });
}

void RateDialog::Show() {
    Dialog::Show();
    if (ignoreAskingRateOnStore || rate1 == nullptr || rate2 == nullptr) return;
    bool toStore = platform::PrefsStore().GetInt(kRatedFiveStars, 0) == 1;
    // An earlier SlideTo leaves rate1 at -900, outside the visible area, so both panels return to
    // the centre before one is chosen.
    rate1->SetLocalX(0);
    rate2->SetLocalX(0);
    rate2->SetActive(toStore);
    rate1->SetActive(!toStore);
}

void RateDialog::OnRateClick() {
    // Without a chosen star the button does nothing and the panel stays.
    if (starGroup == nullptr || starGroup->currentRate == 0) return;
    // Only 5 passes this test; 1 to 4 stars lead to the feedback panel below.
    if (starGroup->currentRate > 4) {
        if (ignoreAskingRateOnStore) {
            OnGotoStore();
            return;
        }
        EnableRate2();
        platform::PrefsStore().SetInt(kRatedFiveStars, 1);
        return;
    }
    EnableRate3();
    CUtils::SetRateGame();
}

void RateDialog::OnGotoStore() {
    ConfirmSound();
    Close();
    CUtils::RateGame();
}

void RateDialog::OnGiveFeedback() {
    ConfirmSound();
    Close();
    std::string address = CUtils::FeedbackAddress();
    if (!address.empty()) platform::OpenUrl(address);
}

// Moves the star panel out to the left while `panel` follows from the right. Both travel 900, the
// panel width, in the same time, so their edges stay together: halfway they stand at -450 and 450.
void RateDialog::SlideTo(engine::Node& panel) {
    if (rate1 != nullptr) engine::Tween::MoveLocalX(*rate1, -kSlide, kSlideSeconds);
    // Placed off to the right before it is activated, so it does not appear at the centre first.
    panel.SetPosition({kSlide, 0});
    panel.SetActive(true);
    engine::Tween::MoveLocalX(panel, 0, kSlideSeconds);
}

void RateDialog::EnableRate2() {
    if (rate2 != nullptr) SlideTo(*rate2);
}

void RateDialog::EnableRate3() {
    if (rate3 != nullptr) SlideTo(*rate3);
}

void ShowRateDialog::Start() {
    if (showAfterGames <= 0 || Prefs::NumGames() < showAfterGames || CUtils::IsGameRated()) return;
    if (!CUtils::IsActionAvailable(kAskAction, kAskPeriodSeconds, true)) return;
    // The time is stored before the dialog opens, so the day's offer is used up even if DoShow
    // finds another dialog showing.
    CUtils::SetActionTime(kAskAction);
    Show();
}

void ShowRateDialog::Show() {
    // Checked here too because Show is public and can be called without going through Start.
    if (CUtils::IsGameRated()) return;
    Timer::Schedule(this, kDelay, [this] { DoShow(); });
}

void ShowRateDialog::DoShow() {
    if (DialogController* dialogs = DialogController::instance)
        dialogs->ShowDialog(DialogType::RateGame, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void ButtonRate::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::RateGame();
}

RateDialog& BuildRateDialog(engine::Node& parent) {
    ui::DialogBuilder b(parent, DialogType::RateGame, {900, 760});
    b.Title("RateTitle");
    b.CloseButton();
    // The three panels slide within the panel's rectangle, never over the screen around it.
    engine::Node& slides = b.panel().AddChild("slides");
    slides.Stretch();
    slides.Add<engine::Clip>();
    auto panel = [&slides](const char* name) -> engine::Node& {
        engine::Node& node = slides.AddChild(name);
        // Anchored at the centre, so local x 0 means centred, as Show and SlideTo expect. The
        // width equals kSlide; change the two together, or a slide leaves part of a panel in view.
        node.SetAnchor({0.5f, 0.5f});
        node.SetSize({900, 760});
        return node;
    };

    engine::Node& rate1 = panel("rate1");
    ui::AddText(rate1, "message", "RateMessage", {0.5f, 0.33f}, {780, 150}, 44);
    engine::Node& stars = rate1.AddChild("starGroup");
    stars.SetAnchor({0.5f, 0.55f});
    stars.SetSize({700, 130});
    for (int i = 0; i < 5; ++i) {
        engine::Node& star = stars.AddChild("star" + std::to_string(i));
        // Anchors run 0.1, 0.3, 0.5, 0.7, 0.9. Across a width of 700 the centres are 140 apart,
        // leaving 20 between stars 120 wide.
        star.SetAnchor({0.1f + 0.2f * static_cast<float>(i), 0.5f});
        star.SetSize({120, 120});
        star.Add<engine::Image>("rate_star_off");
        star.Add<engine::Button>();
        // Must stay the star's first child: OnClick switches whatever comes first.
        engine::Node& lit = star.AddChild("lit");
        lit.Stretch();
        ui::AddPicture(lit, "rate_star_on");
        lit.SetActive(false);
    }
    auto& starGroup = stars.Add<StarGroup>();
    ui::AddButton(rate1, "rateButton", "RateButton", {0.5f, 0.84f});

    engine::Node& rate2 = panel("rate2");
    ui::AddText(rate2, "message", "RateStoreMessage", {0.5f, 0.42f}, {780, 260}, 44);
    ui::AddButton(rate2, "storeButton", "RateStore", {0.5f, 0.84f}, {480, 130})
        .node()
        .SetActive(!CUtils::StorePageAddress().empty());
    rate2.SetActive(false);

    engine::Node& rate3 = panel("rate3");
    ui::AddText(rate3, "message", "RateFeedbackMessage", {0.5f, 0.42f}, {780, 260}, 44);
    ui::AddButton(rate3, "feedbackButton", "RateFeedback", {0.5f, 0.84f}, {480, 130})
        .node()
        .SetActive(!CUtils::FeedbackAddress().empty());
    rate3.SetActive(false);

    auto& dialog = b.Finish<RateDialog>();
    dialog.rate1 = &rate1;
    dialog.rate2 = &rate2;
    dialog.rate3 = &rate3;
    dialog.starGroup = &starGroup;
    dialog.enableAd = false;
    return dialog;
}

}  // namespace quiz
