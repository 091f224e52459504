/*
 * Builds the stake dialog and runs it. The page in view gives one index, which picks the stake,
 * the unlock level and the city name from three parallel tables. A page turn passes from the pager
 * through OnPageChanged to UpdateButtonState, which redraws everything that depends on the index.
 * The Play button and a watched video both end in LoadGame, which takes the stake, stores its
 * index and loads the play screen. The builder and the dialog meet through node names, so a name
 * changed in one must change in the other.
 */
#include "economy/bet_dialog.h"

#include <algorithm>
#include <string>

#include "economy/bet_utils.h"
#include "economy/currency_controller.h"
#include "economy/rewarded_video_button.h"
#include "engine/keyboard.h"
#include "platform/text_format.h"
#include "records/const.h"
#include "records/user_level.h"
#include "ui/audio.h"
#include "ui/c_utils.h"
#include "ui/config_controller.h"
#include "ui/phrases.h"
#include "ui/toast.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
using engine::Color;
using engine::Node;
using engine::Vec2;

// Passes null through, so a lookup by name can be handed in without a test of its own.
engine::Text* TextOf(Node* node) {
    return node != nullptr ? node->GetInChildren<engine::Text>() : nullptr;
}

// Walks the node and everything below it, noting each graphic with the colour it has at that
// moment; it must therefore run before any tint is applied.
void CollectGraphics(Node& node, std::vector<std::pair<engine::Graphic*, Color>>& out) {
    for (auto& component : node.components()) {
        if (auto* graphic = dynamic_cast<engine::Graphic*>(component.get()))
            out.emplace_back(graphic, graphic->color());
    }
    for (auto& child : node.children()) CollectGraphics(*child, out);
}
}  // namespace

std::string BetDialog::UnlockText(int level) {
    // UppercaseWords only raises letters, so the name is lowered first: "QUIZ MASTER" becomes
    // "quiz master" and then "Quiz Master".
    std::string name = BetUtils::UppercaseWords(BetUtils::ToLower(UserLevel::LevelName(level)));
    return platform::FormatText(Translate("UnlockAt"), {name});
}

// Only pointers that are still null are filled, so both Start and Show can call this in either
// order, and a widget assigned beforehand is kept.
void BetDialog::FindWidgets() {
    auto find = [this](std::string_view name) { return node().FindInTree(name); };
    if (scrollRect == nullptr) scrollRect = node().GetInChildren<SnapScrollRect>();
    // Must follow the search for the pager, whose own `content` is preferred; the node name is
    // tried only when there is no pager.
    if (content == nullptr) content = scrollRect != nullptr ? scrollRect->content : find("content");
    if (coinText == nullptr) coinText = TextOf(find("coinText"));
    if (cityNameText == nullptr) cityNameText = TextOf(find("cityNameText"));
    if (notEnoughText == nullptr) notEnoughText = find("notEnoughText");
    if (playBtn == nullptr) playBtn = FindButton("playBtn");
    if (coinIcon == nullptr) coinIcon = find("coinIcon");
    if (freeText == nullptr) freeText = find("freeText");
}

void BetDialog::Start() {
    Dialog::Start();
    FindWidgets();
    BindButton("nextPageButton", [this] { NextPage(); });
    BindButton("prevPageButton", [this] { PrevPage(); });
    BindButton("closeButton", [this] { OnCloseClick(); });
    if (playBtn != nullptr) playBtn->AddListener([this] { LoadGame(); });
    // Connected here once, so `videoButton` has to be set before Start runs; otherwise a reward
    // would not reach this dialog.
    if (videoButton != nullptr)
        videoEarned_ = videoButton->onUserEarnedReward.Connect([this] { PlayWithReward(); });
}

void BetDialog::Show() {
    Dialog::Show();
    FindWidgets();
    // A dialog shown again may take a stake again.
    starting_ = false;
    if (scrollRect != nullptr) {
        pageChanged_ = scrollRect->onPageChanged.Connect([this](int index) { OnPageChanged(index); });
    }
    if (content != nullptr) {
        int level = UserLevel::GetUserLevel();
        std::size_t i = 0;
        for (auto& page : content->children()) {
            if (i >= UnlockCityLevels.size()) break;
            // Pages and unlock levels are matched by position. The index moves on before the lock
            // is looked up, so a page without a "Lock" node still uses up its level and the later
            // pages stay aligned.
            int unlockAt = UnlockCityLevels[i++];
            Node* lock = page->Find("Lock");
            if (lock == nullptr) continue;
            // At level 4 the first three pages (1, 2 and 4) are open and the covers stay from 6
            // upwards.
            lock->SetActive(level < unlockAt);
            if (auto* text = TextOf(lock->Find("Text"))) text->SetText(UnlockText(unlockAt));
        }
    }
    UpdateButtonState();
}

void BetDialog::OnPageChanged(int /*index*/) {
    // The index is read back from the pager rather than taken from the event, which keeps the
    // pager the single source of the selection.
    if (scrollRect != nullptr) selectedIndex = scrollRect->index();
    UpdateButtonState();
}

// Only asks the pager to move; `selectedIndex` and the texts follow when the pager reports the
// change.
void BetDialog::NextPage() {
    if (scrollRect != nullptr) scrollRect->NextPage();
}

void BetDialog::PrevPage() {
    if (scrollRect != nullptr) scrollRect->PreviousPage();
}

void BetDialog::UpdateButtonState() {
    // An index outside the stakes is pulled to the nearest end: -1 gives 0. The same `s` indexes
    // UnlockCityLevels and CityNames, so Const::BETS must not be longer than those two.
    auto s = static_cast<std::size_t>(std::clamp(selectedIndex, 0, static_cast<int>(Const::BETS.size()) - 1));
    int stake = Const::BETS[s];
    bool unlocked = UserLevel::GetUserLevel() >= UnlockCityLevels[s];
    if (playBtn != nullptr) {
        // Only the level disables Play. With too few coins it can still be pressed, and LoadGame
        // answers with a toast.
        playBtn->SetInteractable(unlocked);
        TintPlayButton(unlocked ? kEnabledTint : kDisabledTint);
    }
    if (coinText != nullptr) coinText->SetText(stake > 0 ? std::to_string(stake) : std::string());
    if (coinIcon != nullptr) coinIcon->SetActive(stake > 0);
    if (freeText != nullptr) freeText->SetActive(stake == 0);
    // A locked page shows no coin warning, and a balance equal to the stake is enough.
    if (notEnoughText != nullptr)
        notEnoughText->SetActive(unlocked && CurrencyController::GetBalance(0) < stake);
    if (cityNameText != nullptr) cityNameText->SetText(std::string(CityNames[s]));
    // The amount and its coin stand centred together, whatever the amount's width.
    if (coinText != nullptr && coinIcon != nullptr && stake > 0) {
        float textWidth = coinText->Measure(0).x;
        float iconWidth = coinIcon->size().x;
        constexpr float kGap = 18;
        // Half the total width to the left of centre. With a coin of 84 and an amount 150 wide the
        // total is 252, so `left` is -126 and the coin's centre -84. The 360-wide text box then
        // centres at 156, which starts its left-aligned digits at -24 and ends them at 126. The
        // amount must already be set when it is measured.
        float left = -(iconWidth + kGap + textWidth) / 2;
        coinIcon->SetLocalX(left + iconWidth / 2);
        coinText->node().SetLocalX(left + iconWidth + kGap + coinText->node().size().x / 2);
    }
}

void BetDialog::TintPlayButton(Color tint) {
    if (playBtn == nullptr) return;
    // Taken once, on the first tint. Graphics added to the button after that are not tinted.
    if (playColors_.empty()) CollectGraphics(playBtn->node(), playColors_);
    for (auto& [graphic, base] : playColors_) {
        // Multiplies the stored colour, not the current one; otherwise a second disabled page
        // would darken 0.8 to 0.64 and the enabled tint could not bring the original back.
        graphic->SetColor({base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a});
    }
}

// Does not test the level itself: Play is disabled on a locked page and PlayWithReward tests
// before it calls. A new caller has to do the same.
void BetDialog::LoadGame() {
    if (starting_) return;
    auto s = static_cast<std::size_t>(std::clamp(selectedIndex, 0, static_cast<int>(Const::BETS.size()) - 1));
    // The debit comes first, so a refused one leaves the stored stake index alone and `starting_`
    // false, and the player can try again.
    if (!CurrencyController::DebitBalance(0, Const::BETS[s])) {
        if (Toast::instance != nullptr) Toast::instance->ShowMessage(Translate("NotEnoughCoin"), 2);
        return;
    }
    starting_ = true;
    // Stored before the scene is loaded, since the play screen reads it to learn the stake. The
    // clamped `s` is stored, not the raw selection.
    BetUtils::SetBetIndex(static_cast<int>(s));
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    CUtils::LoadScene(PLAY_SCENE, false);
}

void BetDialog::PlayWithReward() {
    const auto& amounts = ConfigController::Config().rewardedVideoAmount;
    // Credited before LoadGame debits, so the reward can help to pay: 50 coins and a reward of 100
    // cover a stake of 100. If a start is already under way the coins are still paid, and LoadGame
    // returns at once.
    if (!amounts.empty()) CurrencyController::CreditBalance(0, amounts[0]);
    // The coins are the player's either way; a stake the level has not unlocked is not started.
    auto s = static_cast<std::size_t>(std::clamp(selectedIndex, 0, static_cast<int>(Const::BETS.size()) - 1));
    if (UserLevel::GetUserLevel() < UnlockCityLevels[s]) {
        UpdateButtonState();
        return;
    }
    LoadGame();
}

void BetDialog::OnCloseClick() {
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Close();
}

// --- the dialog's look ---

namespace {
constexpr Vec2 kPanel = {960, 1720};
constexpr Vec2 kViewport = {780, 560};
constexpr Vec2 kPage = {740, 540};
constexpr float kViewportY = 520;

// The names "Lock" and "Text" are the ones Show looks up, and the text stays empty until Show
// writes the unlock level into it. The card's sprite is chosen by index, so the pictures must be
// numbered in the order of CityNames.
void BuildPage(Node& content, std::size_t i) {
    Node& page = content.AddChild("page" + std::to_string(i));
    page.SetSize(kPage);
    // The card takes the presses, so that dragging anywhere on it turns the pages.
    page.Add<engine::Image>("bet_city_" + std::to_string(i));
    Node& lock = page.AddChild("Lock");
    lock.Stretch();
    ui::AddPicture(lock, "bet_lock_cover");
    Node& icon = lock.AddChild("icon");
    icon.SetAnchor({0.5f, 0.42f});
    icon.SetSize({150, 180});
    ui::AddPicture(icon, "bet_lock");
    auto& text = ui::AddText(lock, "Text", std::string(), {0.5f, 0.8f}, {kPage.x - 60, 80}, 50, ui::kGold);
    text.SetFont(engine::FontRole::Bold);
    text.SetWrap(false);
    text.SetMinFontSize(28);
}
}  // namespace

BetDialog& BuildBetDialog(Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Bet, kPanel);
    Node& panel = b.panel();
    auto& picture = *panel.Get<engine::Image>();
    picture.SetSprite("bet_panel");
    picture.SetSlicedEnds(72, 72);  // rounded off within 70 of its 960 units at each end

    auto& title = ui::AddText(panel, "title", "BetTitle", {0, 0}, {760, 110}, 66, ui::kGold);
    title.node().SetPosition({480, 100});
    title.SetFont(engine::FontRole::Bold);
    title.SetWrap(false);
    title.SetMinFontSize(34);
    b.CloseButton();

    Node& viewport = ui::PlaceAt(panel, "scrollRect", {kPanel.x / 2, kViewportY}, kViewport);
    viewport.Add<engine::Clip>();
    Node& content = viewport.AddChild("content");
    // Pages, `pageCount` and the dots all take their number from CityNames, which keeps them
    // equal.
    for (std::size_t i = 0; i < BetDialog::CityNames.size(); ++i) BuildPage(content, i);
    auto& pager = viewport.Add<SnapScrollRect>();
    pager.content = &content;
    pager.pageCount = static_cast<int>(BetDialog::CityNames.size());
    pager.scaleItem = {true, 0.86f, 1.0f, 0.3};

    // Gives an arrow its picture and key but no action; Start binds the action by node name.
    auto arrow = [&](const char* name, const char* sprite, float x, const char* key) {
        Node& node = ui::PlaceAt(panel, name, {x, kViewportY}, {84, 150});
        node.Add<engine::Image>(sprite);
        engine::BindKeys(node.Add<engine::Button>(), {key});
    };
    arrow("prevPageButton", "bet_arrow_left", 50, "left");
    arrow("nextPageButton", "bet_arrow_right", kPanel.x - 50, "right");

    Node& dots = ui::PlaceAt(panel, "indicators", {kPanel.x / 2, 838}, {kPanel.x, 40});
    for (std::size_t i = 0; i < BetDialog::CityNames.size(); ++i) {
        // The 3 is the middle index of seven dots, which puts them at 336 to 624 around the
        // panel's centre at 480. Another number of cities needs another middle.
        float x = kPanel.x / 2 + 48 * (static_cast<float>(i) - 3);
        ui::AddPicture(ui::PlaceAt(dots, "dot" + std::to_string(i), {x, 20}, {26, 26}), "bet_dot_off");
        Node& on = ui::PlaceAt(dots, "current" + std::to_string(i), {x, 20}, {34, 34});
        ui::AddPicture(on, "bet_dot_on");
        // The first dot starts lit, matching the initial `selectedIndex` of 0.
        on.SetActive(i == 0);
        pager.indicators.push_back(&on);
    }

    auto& city = ui::AddText(panel, "cityNameText", std::string(), {0, 0}, {820, 120}, 88, ui::kGold);
    city.node().SetPosition({480, 945});
    city.SetFont(engine::FontRole::Bold);
    city.SetWrap(false);

    Node& stake = ui::PlaceAt(panel, "stake", {480, 1065}, {820, 100});
    Node& icon = stake.AddChild("coinIcon");
    icon.SetAnchor({0.5f, 0.5f});
    icon.SetSize({84, 84});
    ui::AddPicture(icon, "home_coin");
    auto& amount =
        ui::AddText(stake, "coinText", std::string(), {0.5f, 0.5f}, {360, 96}, 76, engine::Color::White());
    amount.SetFont(engine::FontRole::Bold);
    // UpdateButtonState places the box by its left edge, so any other alignment would put the
    // amount off centre.
    amount.SetAlign(engine::HAlign::Left);
    amount.SetWrap(false);
    auto& free =
        ui::AddText(stake, "freeText", "FreeStake", {0.5f, 0.5f}, {800, 96}, 68, engine::Color::White());
    free.SetFont(engine::FontRole::Bold);
    free.SetWrap(false);
    free.SetMinFontSize(34);

    auto& warning = ui::AddText(panel, "notEnoughText", "BetNotEnough", {0, 0}, {840, 70}, 42,
                                engine::Color::Hex(0xFF8A7A));
    warning.node().SetPosition({480, 1165});
    warning.SetMinFontSize(26);

    auto& play = ui::AddButton(panel, "playBtn", "Play", {0, 0}, {560, 160});
    play.node().SetPosition({480, 1330});
    play.disabledTint = engine::Color::White();  // the dialog tints it grey itself
    engine::BindKeys(play, {"return", "space"});

    auto& hint = ui::AddText(panel, "hintText", "BetHint", {0, 0}, {840, 70}, 36, ui::kSilverBlue);
    hint.node().SetPosition({480, 1470});
    hint.SetMinFontSize(24);

    // A watched video pays coins and starts the game at the stake in view.
    Node& video = ui::PlaceAt(panel, "betVideo", {480, 1610}, {820, 130});
    auto& videoButton = ui::AddButton(video, "betVideoButton", "PlayWithVideo", {0.5f, 0.5f}, {700, 120},
                                      ui::kSecondaryButton);
    auto& rewarded = videoButton.node().Add<RewardedVideoButton>();
    rewarded.adType = "rewarded_video";
    Node& wait = video.AddChild("betVideoTimer");
    wait.Stretch();
    auto& waitLabel = ui::AddText(wait, "label", "NextVideoIn", {0.4f, 0.5f}, {460, 70}, 38, ui::kSilverBlue);
    waitLabel.SetWrap(false);
    auto& timer = ui::AddText(wait, "timerText", std::string(), {0.84f, 0.5f}, {200, 80}, 50, ui::kGold);
    timer.SetFont(engine::FontRole::Bold);
    // Hidden at first, so the waiting text does not lie over the video button, which shares its
    // area.
    wait.SetActive(false);
    auto& group = video.Add<RewardedVideoGroup>();
    group.buttonGroup = &videoButton.node();
    group.textGroup = &wait;
    group.timerText = &timer;
    group.rewardedVideoButton = &rewarded;

    auto& dialog = b.Finish<BetDialog>();
    dialog.enableAd = false;  // the player is on the way into a game: nothing stands between
    // Set here because FindWidgets does not look for it, and needed before Start, which connects
    // the reward.
    dialog.videoButton = &rewarded;
    return dialog;
}

}  // namespace quiz
