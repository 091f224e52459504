/*
 * Tells the player about trouble with the stored profile, in two ways. BuildProfileNotice makes a
 * full screen for what must be heard before playing, while ProfileBanner is a strip that follows
 * the store's health on each Update. The two share no state, but the banner looks for the notice
 * screen by its node name and stays hidden while it is up.
 */
#include "app/profile_notice.h"

#include "engine/engine.h"
#include "platform/store.h"
#include "ui/c_utils.h"
#include "ui/phrases.h"
#include "ui/scene_index.h"
#include "ui/ui_builder.h"

namespace app {

using quiz::ui::kGold;

void BuildProfileNotice(engine::Node& root, const ProfileNotice& notice) {
    engine::Node& screen = root.AddChild("profileNotice");
    screen.Stretch();
    screen.Add<engine::Image>("background");
    // Anything but CannotOpen gets the wording for other salts.
    bool cannotOpen = notice.kind == ProfileNotice::Kind::CannotOpen;
    auto& title = quiz::ui::AddText(screen, "titleText",
                                    cannotOpen ? "ProfileCannotOpenTitle" : "ProfileOtherSaltsTitle",
                                    {0.5f, 0.22f}, {940, 220}, 80, kGold);
    title.SetFont(engine::FontRole::Bold);
    title.SetMinFontSize(40);
    auto& message = quiz::ui::AddText(screen, "messageText", "", {0.5f, 0.47f}, {940, 760}, 44);
    message.SetMinFontSize(24);
    message.SetText(cannotOpen ? quiz::TranslateFormat("ProfileCannotOpenMess", {notice.reason})
                               : quiz::Translate("ProfileOtherSaltsMess"));

    // With a second button above it Quit moves down and takes the secondary look; alone it sits
    // higher as the main choice.
    quiz::ui::AddButton(screen, "quitButton", "Quit", {0.5f, cannotOpen ? 0.86f : 0.8f}, {520, 150},
                        cannotOpen ? quiz::ui::kSecondaryButton : quiz::ui::kPrimaryButton)
        .AddListener([] { engine::Engine::Get().Quit(); });
    if (cannotOpen) {
        quiz::ui::AddButton(screen, "playWithoutSavingButton", "PlayWithoutSaving", {0.5f, 0.76f}, {640, 150})
            .AddListener([] { quiz::CUtils::LoadScene(quiz::HOME_SCENE, false); });
    }
}

void ProfileBanner::Update(float /*dt*/) {
    // Above whatever screen was built since.
    engine::Node& self = node();
    // The check spares a reorder on frames when the banner is last already: index 2 of three
    // children needs no move.
    if (self.parent() != nullptr && self.siblingIndex() + 1 != self.parent()->children().size())
        self.SetAsLastSibling();

    platform::Store& store = platform::PrefsStore();
    store.Poll();
    platform::StoreHealth health = store.Health();
    // While writes wait, a task that only clears the flag gives the engine something due, so even
    // a driver that jumps between events soon comes back here to poll. The flag keeps it to one
    // task at a time.
    if (health.waiting > 0 && !waking_) {
        waking_ = true;
        Schedule(0.25, [this] { waking_ = false; });
    }
    // The notice screen says it all itself.
    if (self.TreeRoot().Find("profileNotice") != nullptr) {
        if (!shown_.empty()) Hide();
        // Still tracked while the banner is hidden, so a store that recovers behind the notice
        // screen causes no "saved again" message afterwards.
        notSaving_ = health.state != platform::StoreHealth::State::Saving;
        return;
    }
    if (health.state != platform::StoreHealth::State::Saving) {
        notSaving_ = true;
        // Only an unavailable store has its reason wrapped in a further phrase; otherwise the
        // reason goes in as it stands.
        std::string reason = health.state == platform::StoreHealth::State::Unavailable
                                 ? quiz::TranslateFormat("ProfileNotOpened", {health.reason})
                                 : health.reason;
        Show(quiz::TranslateFormat("ProgressNotSaved", {reason}));
        return;
    }
    // Runs once per recovery, as the flag is cleared here. Returning leaves a store notice for a
    // later frame.
    if (notSaving_) {
        notSaving_ = false;
        Show(quiz::Translate("ProgressSavedAgain"));
        hide_ = Schedule(4, [this] { Hide(); });
        return;
    }
    // The last text is remembered, so the same notice is not shown again on each frame.
    if (!health.notice.empty() && health.notice != noticeShown_) {
        noticeShown_ = health.notice;
        Show(health.notice);
        hide_ = Schedule(8, [this] { Hide(); });
    }
}

void ProfileBanner::Show(std::string message) {
    // A hide still pending from an earlier message would take this one down too soon.
    StopTask(hide_);
    for (auto& child : node().children()) child->SetActive(true);
    // Update calls Show on every frame while saving fails, so unchanged text is not set again. The
    // comparison must come before the move below.
    if (text != nullptr && message != shown_) text->SetText(message);
    shown_ = std::move(message);
}

void ProfileBanner::Hide() {
    // Only the children are switched off; the node that carries the banner stays active so that
    // Update can go on watching the store.
    for (auto& child : node().children()) child->SetActive(false);
    shown_.clear();
}

ProfileBanner& BuildProfileBanner(engine::Node& root) {
    // Along the bottom edge, where the screens keep the least of what a game needs.
    engine::Node& node = root.AddChild("ProfileBanner");
    node.SetPersistent(true);
    // The anchors span the parent's width, so the size adds 0 to it, and the pivot on the bottom
    // edge makes the 120 of height rise from there.
    node.SetAnchors({0, 1}, {1, 1});
    node.SetPivot({0.5f, 1});
    node.SetSize({0, 120});
    engine::Node& strip = node.AddChild("strip");
    strip.Stretch();
    quiz::ui::AddPicture(strip, "", engine::Color::Hex(0x8E1B1B, 0.9f));
    auto& text = quiz::ui::AddText(strip, "text", "", {0.5f, 0.5f}, {1020, 108}, 32);
    text.SetMinFontSize(20);
    // Presses go through to the screen below: the strip tells, it never stands in the way.
    text.raycastTarget = false;
    auto& banner = node.Add<ProfileBanner>();
    // The banner only points at the text, which belongs to the strip below the same node.
    banner.text = &text;
    // Starts hidden, in step with a banner that has shown no message yet.
    for (auto& child : node.children()) child->SetActive(false);
    return banner;
}

}  // namespace app
