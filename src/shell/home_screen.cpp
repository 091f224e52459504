/*
 * Assembles the home screen as a node tree and connects its buttons to one HomeController.
 * BuildHomeScreen adds the controller first, because the helpers for the balances and dialog
 * buttons capture a reference to it in their listeners. Widgets follow, then the dialog layer,
 * then the toast, and that order of children puts dialogs above the widgets and the toast above
 * both. The returned references point into this tree and are valid only while the screen lives.
 */
#include "shell/home_screen.h"

#include <array>
#include <string>

#include "engine/engine.h"
#include "engine/keyboard.h"
#include "records/user_level.h"
#include "shell/first_scene_controller.h"
#include "shell/rate_dialog.h"
#include "shell/scene_buttons.h"
#include "shell/select_language_dialog.h"
#include "shell/settings_dialog.h"
#include "shell/statistic_dialog.h"
#include "ui/c_utils.h"
#include "ui/config_controller.h"
#include "ui/game_config.h"
#include "ui/t_button.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {
// Handed to ShowRateDialog::showAfterGames: with 2 games played the prompt stays away, with 3 it
// may appear.
constexpr int kRatePromptAfterGames = 3;

using engine::Color;
using engine::Node;
using engine::Vec2;

// Lays out the badge and hands UserLevel pointers to its picture, name text and bar fill. All
// three sit under the badge node that carries UserLevel, so they belong to the same subtree. Text
// and bar start empty.
void BuildLevelBadge(Node& screen) {
    Node& badge = ui::PlaceAt(screen, "levelBadge", {290, 118}, {520, 190});
    auto& level = badge.Add<UserLevel>();
    // Picture names count from 1 but the list from 0, so "level_badge_3" lands at index 2. The
    // loop includes TOTAL_LEVEL itself, giving one picture per level.
    for (int i = 1; i <= UserLevel::TOTAL_LEVEL; ++i)
        level.levelSprites.push_back("level_badge_" + std::to_string(i));

    Node& picture = ui::PlaceAt(badge, "badgeImage", {85, 95}, {160, 160});
    level.image = &ui::AddPicture(picture, "level_badge_1");

    auto& name = ui::AddText(badge, "levelText", std::string(), {0, 0}, {330, 70}, 50, ui::kGold);
    name.node().SetPosition({350, 68});
    name.SetFont(engine::FontRole::Bold);
    name.SetAlign(engine::HAlign::Left);
    name.SetWrap(false);
    name.SetMinFontSize(30);
    level.levelText = &name;

    Node& bar = ui::PlaceAt(badge, "progressBar", {335, 128}, {300, 34});
    ui::AddPicture(bar, "home_bar_back");
    Node& fill = bar.AddChild("fill");
    fill.Stretch(5);
    auto& fillImage = ui::AddPicture(fill, "home_bar_fill");
    // The bar grows by revealing more of this picture from the side, not by resizing the node, so
    // progress is set through the fill amount alone.
    fillImage.SetFillMethod(engine::FillMethod::Horizontal);
    fillImage.SetFillAmount(0);
    level.progress = &fillImage;
}

// A balance: the pill, its currency icon, the amount and the shop's plus button.
Node& BuildBalance(Node& screen, HomeController& controller, const char* prefix, const char* icon, float y,
                   int shopPage) {
    std::string name(prefix);
    Node& pill = ui::PlaceAt(screen, name + "Balance", {850, y}, {330, 92});
    ui::AddPicture(pill, "home_pill");
    Node& iconNode = pill.AddChild(name + "BalanceIcon");
    // Anchored to the pill's left edge at half height, so x counts from that edge; the amount text
    // does the same. The plus button is anchored to the right edge and uses a negative x to move
    // inwards.
    iconNode.SetAnchor({0, 0.5f});
    iconNode.SetPosition({44, 0});
    iconNode.SetSize({104, 104});
    ui::AddPicture(iconNode, icon);
    auto& amount =
        ui::AddText(pill, name + "BalanceText", std::string(), {0, 0.5f}, {150, 70}, 46, Color::White());
    amount.node().SetPosition({182, 0});
    amount.SetFont(engine::FontRole::Bold);
    amount.SetWrap(false);
    // Wrapping is off, so a long balance stays on one line and may shrink from 46 down to 26.
    amount.SetMinFontSize(26);
    Node& plus = pill.AddChild(name + "ShopButton");
    plus.SetAnchor({1, 0.5f});
    plus.SetPosition({-44, 0});
    plus.SetSize({68, 68});
    plus.Add<engine::Image>("home_plus");
    // shopPage is copied into the listener because the parameter is gone by the time the button is
    // pressed; the controller is held by reference and sits on the same screen.
    plus.Add<engine::Button>().AddListener([&controller, shopPage] { controller.OnShopClick(shopPage); });
    // The caller gets the text's node, not the pill, so that a balance display can be added right
    // where the amount is drawn.
    return amount.node();
}

// One row of the button table. `operation` is a HomeController method without arguments; null
// marks the shop button, whose OnShopClick needs a page number and so cannot be stored here.
struct DialogButton {
    const char* name;
    const char* icon;
    const char* phrase;
    void (HomeController::*operation)();
};

void BuildDialogButtons(Node& screen, HomeController& controller) {
    const std::array<DialogButton, 5> buttons = {{
        {"showSettingsButton", "home_icon_settings", "Settings", &HomeController::ShowSettings},
        {"showExpertDialogButton", "home_icon_experts", "Experts", &HomeController::ShowExpertDialog},
        {"showStatisticDialogButton", "home_icon_statistics", "Statistics",
         &HomeController::ShowStatisticDialog},
        {"shopButton", "home_icon_shop", "Shop", nullptr},
        {"showLeaderboardButton", "home_icon_leaderboard", "Leaderboard", &HomeController::ShowLeaderboard},
    }};
    Node& bar = ui::PlaceAt(screen, "dialogButtons", {540, 1755}, {1080, 330});
    ui::AddPicture(bar, "home_bottom_bar");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const DialogButton& b = buttons[i];
        // Five buttons share a bar 1080 wide, 216 each, and 108 is half a share: x runs 108, 324,
        // 540, 756, 972. A sixth entry would land at 1188, outside the bar, so adding one means
        // changing these numbers as well.
        float x = 108 + 216 * static_cast<float>(i);
        Node& node = ui::PlaceAt(bar, b.name, {x, 108}, {164, 164});
        node.Add<engine::Image>("home_round");
        auto& button = node.Add<engine::Button>();
        if (b.operation != nullptr) {
            // The method pointer is copied into the listener; capturing `b` would leave a
            // reference into the local table, which ends with this function.
            button.AddListener([&controller, op = b.operation] { (controller.*op)(); });
        } else {
            // Opens the shop at page 0, the same page as the coin balance's plus button.
            button.AddListener([&controller] { controller.OnShopClick(0); });
        }
        Node& icon = node.AddChild("icon");
        icon.Stretch(30);
        ui::AddPicture(icon, b.icon);
        auto& label = ui::AddText(bar, std::string(b.name) + "Label", b.phrase, {0, 0}, {212, 56}, 36);
        // Labels are children of the bar, not of their buttons, and reuse the button's x to stay
        // centred beneath it.
        label.node().SetPosition({x, 222});
        label.SetWrap(false);
        label.SetMinFontSize(24);
    }
}

// The links out of the game appear only where an address is configured.
void BuildLinkButtons(Node& screen) {
    Node& more = ui::PlaceAt(screen, "moreGamesButton", {130, 1385}, {110, 110});
    more.Add<engine::Image>("home_more_games");
    more.Add<engine::Button>();
    more.Add<ButtonMoreGames>();
    // Visibility is decided once, while the screen is built: an address that turns up later shows
    // the button only when the screen is built again. The other two links work the same way.
    more.SetActive(!ButtonMoreGames::Address().empty());

    // Falls back to the initial configuration when no ConfigController lives, so the screen can be
    // built without the services object.
    std::string pageId = ConfigController::instance != nullptr
                             ? ConfigController::Config().facebookPageID
                             : ConfigController::InitialConfig().facebookPageID;
    Node& social = ui::PlaceAt(screen, "socialPageButton", {950, 1385}, {110, 110});
    social.Add<engine::Image>("home_social");
    social.Add<engine::Button>();
    social.Add<ButtonFacebookPage>().facebookPageID = pageId;
    social.SetActive(!ButtonFacebookPage::PageAddress(pageId).empty());

    Node& rate = ui::PlaceAt(screen, "rateButton", {95, 330}, {110, 110});
    rate.Add<engine::Image>("home_rate");
    rate.Add<engine::Button>();
    rate.Add<ButtonRate>();
    rate.SetActive(!CUtils::StorePageAddress().empty());
}
}  // namespace

HomeScreen BuildHomeScreen(Node& root) {
    Node& screen = root.AddChild("homeScreen");
    screen.Stretch();
    screen.Add<engine::Image>("background");
    screen.Add<FirstSceneController>();
    // Its Awake creates the services object if there is none, and with it the ConfigController
    // that BuildLinkButtons looks for, so it comes before the link buttons.
    auto& controller = screen.Add<HomeController>();

    Node& top = ui::PlaceAt(screen, "topBar", {540, 125}, {1080, 250});
    ui::AddPicture(top, "home_top_bar");
    BuildLevelBadge(screen);
    // The last argument is the shop page the plus button opens: 0 for coins, 1 for rubies. The
    // pills are 92 high and 105 apart, which keeps them from overlapping.
    Node& coins = BuildBalance(screen, controller, "coin", "home_coin", 70, 0);
    Node& rubies = BuildBalance(screen, controller, "ruby", "home_ruby", 175, 1);

    Node& logo = ui::PlaceAt(screen, "logo", {540, 560}, {500, 500});
    ui::AddPicture(logo, "home_logo");
    auto& title = ui::AddText(screen, "titleText", "GameTitle", {0, 0}, {1000, 150}, 132, ui::kGold);
    title.node().SetPosition({540, 900});
    title.SetFont(engine::FontRole::Bold);
    title.SetWrap(false);
    title.SetMinFontSize(60);
    auto& tagline = ui::AddText(screen, "taglineText", "HomeTagline", {0, 0}, {940, 70}, 48);
    tagline.node().SetPosition({540, 1000});
    tagline.SetMinFontSize(28);

    auto& play = ui::AddButton(screen, "playButton", "Play", {0, 0}, {680, 180});
    engine::BindKeys(play, {"return", "space"});
    play.node().SetPosition({540, 1180});
    play.AddListener([&controller] { controller.OnPlayClick(); });
    // A few beats to draw the eye, then still: an idle screen draws nothing.
    engine::Tween::Scale(play.node(), {1.05f, 1.05f}, 0.6).SetEase(engine::Ease::InOutSine).Loops(6, true);
    auto& review = ui::AddButton(screen, "reviewButton", "Review", {0, 0}, {500, 140}, ui::kSecondaryButton);
    review.node().SetPosition({540, 1385});
    review.AddListener([&controller] { controller.OnReviewClick(); });

    BuildDialogButtons(screen, controller);
    BuildLinkButtons(screen);
    // Sound and music together, at hand in the corner under the balances.
    Node& soundAndMusic = ui::PlaceAt(screen, "soundMusicButton", {985, 330}, {110, 110});
    soundAndMusic.Add<engine::Image>("sound_on");
    soundAndMusic.Add<engine::Button>();
    auto& toggle = soundAndMusic.Add<ButtonMusicSoundToggle>();
    toggle.on = "sound_on";
    toggle.off = "sound_off";

    Node& dialogs = screen.AddChild("dialogs");
    dialogs.Stretch();
    BuildSettingsDialog(dialogs);
    BuildSelectLanguageDialog(dialogs);
    BuildStatisticDialog(dialogs);
    // ShowRateDialog asks for DialogType::RateGame, the type this dialog is built with.
    BuildRateDialog(dialogs);
    // A player who has come back for a few games is asked once what they think.
    screen.Add<ShowRateDialog>().showAfterGames = kRatePromptAfterGames;
    ui::BuildToast(screen);
    return {screen, controller, coins, rubies, dialogs};
}

}  // namespace quiz
