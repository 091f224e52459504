/*
 * Builds the play screen as a tree of nodes: the ladder, the question screen and the dialogs above
 * them. BuildPlayScreen creates the controller first, because the builders store widget pointers
 * in it and its parts and bind presses to its methods by reference. Dialog components mostly
 * receive their own widgets, while those of the voice dialog go to the host voice's catalogue. The
 * question screen must exist before the audience dialog, which is given its answers. CheckWidgets
 * comes last and decides whether the screen may be shown. BuildPlayScene runs this build on loaded
 * data and then loads the experts' pictures.
 */
#include "game/play_screen.h"

#include <array>
#include <functional>
#include <string>

#include "economy/claim_dialog.h"
#include "economy/rewarded_video_button.h"
#include "economy/shop_dialog.h"
#include "engine/keyboard.h"
#include "engine/widgets.h"
#include "experts/choose_expert_dialog.h"
#include "experts/expert_answer_dialog.h"
#include "experts/sprite_controller.h"
#include "game/ask_audience_dialog.h"
#include "game/continue_dialog.h"
#include "game/end_game_dialog.h"
#include "game/game_controller.h"
#include "game/leave_game_dialog.h"
#include "game/question_button.h"
#include "platform/log.h"
#include "services/report_dialog.h"
#include "services/report_upload.h"
#include "ui/audio.h"
#include "ui/backgrounds.h"
#include "ui/button_open_dialog.h"
#include "ui/c_utils.h"
#include "ui/fade_canvas_group.h"
#include "ui/phrases.h"
#include "ui/right_to_left_mirror.h"
#include "ui/ui_builder.h"
#include "voice/select_voice_dialog.h"

namespace quiz {
namespace {

using engine::Color;
using engine::FontRole;
using engine::HAlign;
using engine::Node;
using engine::Vec2;

// The width the x positions are laid out in, so kWidth / 2 = 540 is the middle.
constexpr float kWidth = 1080;
constexpr Color kSilver = ui::kSilverBlue;
constexpr Color kPale = ui::kLightText;

engine::Text& Label(Node& parent, std::string name, Vec2 anchor, Vec2 size, float fontSize, Color color,
                    std::string phrase = {}, FontRole font = FontRole::Regular) {
    // An empty phrase leaves the label without a text of its own, to be filled through the
    // returned reference or by the controller.
    auto& text = ui::AddText(parent, std::move(name), std::move(phrase), anchor, size, fontSize, color);
    text.SetFont(font);
    // Long texts may shrink to 60 % of their size: 50 goes down to 30. Callers that need a higher
    // floor set it afterwards, which replaces this one.
    text.SetMinFontSize(fontSize * 0.6f);
    return text;
}

engine::Image& Icon(Node& parent, std::string name, std::string sprite, Vec2 anchor, Vec2 size) {
    Node& node = parent.AddChild(std::move(name));
    node.SetAnchor(anchor);
    node.SetSize(size);
    auto& image = node.Add<engine::Image>(std::move(sprite));
    image.SetPreserveAspect(true);
    // The picture takes no presses itself, so a press on an icon reaches the button it lies on.
    image.raycastTarget = false;
    return image;
}

// A button whose looks the controller sets itself (sprite and colour), so the widget adds no tint.
engine::Button& PlainButton(Node& node) {
    auto& button = node.Add<engine::Button>();
    // White leaves the colours as they are. This matters on the ladder, where every rung but the
    // current one is disabled.
    button.disabledTint = Color::White();
    return button;
}

// --- the ladder ---

// One rung: its button fills the row; number, money and coins left to right.
Node& BuildRung(Node& row, GameController& game, int rung, const PlayScreenData& data) {
    // Must be the row's first child, because Ladder::RungButton takes the front one. The names
    // "Money" and "Coin" below are looked up by Ladder as well, so they have to change in both
    // places.
    Node& button = row.AddChild("rung" + std::to_string(rung));
    button.Stretch();
    auto& image = button.Add<engine::Image>(data.normalLevelButtonSprite);
    // No rung number is passed on: GoListQuestionScreen leaves just the current rung interactable,
    // so a press that arrives belongs to it.
    PlainButton(button).AddListener([&game] { game.ladder.OnQuestionButtonClick(); });
    button.Add<engine::CanvasGroup>();
    // Ladder::AnimateListQuestionScreen fades the rung in through this component.
    button.Add<FadeCanvasGroup>();
    auto& look = button.Add<QuestionButton>();
    bool top = rung == PlayScreenData::kRungs;
    float font = top ? 52 : 42;
    auto& number =
        Label(button, "Number", {0.085f, 0.5f}, {110, 70}, font, Color::White(), {}, FontRole::Bold);
    number.SetText(std::to_string(rung));
    auto& money = Label(button, "Money", {0.40f, 0.5f}, {400, 70}, font, top ? ui::kGold : Color::White(), {},
                        FontRole::Bold);
    money.SetAlign(HAlign::Left);
    // Written here because LoadListQuestion skips the money of the top rung.
    if (top) money.SetText("$1,000,000");
    auto& coin = Label(button, "Coin", {0.76f, 0.5f}, {230, 64}, font * 0.9f, Color::White());
    coin.SetAlign(HAlign::Right);
    auto& coinIcon = Icon(button, "CoinIcon", "play_coin", {0.925f, 0.5f}, {54, 54});
    // The look holds plain pointers to this rung's own parts, so none of them may be removed while
    // the rung lives.
    look.images = {&image, &coinIcon};
    look.texts = {&number, &coin};
    if (!top) look.texts.push_back(&money);  // the top prize stays gold
    return button;
}

void BuildLadder(Node& screen, GameController& game, const PlayScreenData& data) {
    Node& ladder = screen.AddChild("listQuestionScreen");
    ladder.Stretch();
    // Ladder keeps four pointers to widgets of this function, and its MissingWidgets reports
    // whichever is still null.
    game.ladder.listQuestionScreen = &ladder;

    Label(ladder, "ladderTitle", {0.5f, 0.052f}, {760, 100}, 66, ui::kGold, "LadderTitle", FontRole::Bold);

    // The shop between questions, on its ruby page: rubies are what a game spends.
    Node& shop = ui::PlaceAt(ladder, "shopButton", {kWidth - 90, 100}, {124, 124});
    shop.Add<engine::Image>("home_round");
    PlainButton(shop).AddListener([&game] { game.OnShopClick(ShopDialog::RUBY_PAGE); });
    Icon(shop, "icon", "home_icon_shop", {0.5f, 0.5f}, {76, 76});

    // Kept apart from the list below, which is why RungButton treats rung 15 as a case of its own.
    Node& top = ui::PlaceAt(ladder, "oneMilQuestionTr", {kWidth / 2, 212}, {980, 112});
    BuildRung(top, game, PlayScreenData::kRungs, data);
    game.ladder.oneMilQuestionTr = &top;

    Node& list = ui::PlaceAt(ladder, "listQuestionTr", {kWidth / 2, 940}, {960, 1316});
    game.ladder.listQuestionTr = &list;
    for (int i = 0; i < PlayScreenData::kRungs - 1; ++i) {
        // Built from rung 14 down to rung 1, because RungButton computes a row's index from this
        // order. Adding the rows the other way round would light the wrong rungs.
        int rung = PlayScreenData::kRungs - 1 - i;
        Node& row = list.AddChild("rungRow" + std::to_string(rung));
        row.SetAnchor({0.5f, 0});
        // Rows are 94 apart and 86 high, which leaves a gap of 8. The first is placed at 44 and
        // the fourteenth at 44 + 13 × 94 = 1266, inside the list's height of 1316.
        row.SetPosition({0, 44.0f + static_cast<float>(i) * 94});
        row.SetSize({960, 86});
        BuildRung(row, game, rung, data);
    }

    // The walk-away line is a button: it asks whether to leave with the coins it shows.
    Node& quit = ui::PlaceAt(ladder, "quitLine", {kWidth / 2, 1700}, {900, 130});
    quit.Add<engine::Image>("play_quit_panel");
    quit.Add<engine::Button>().AddListener([&game] { game.OnBackClick(); });
    auto& label = Label(quit, "quitLabel", {0.36f, 0.5f}, {560, 80}, 44, kPale, "QuitNowKeep");
    label.SetAlign(HAlign::Left);
    auto& coins = Label(quit, "quitCoinText", {0.767f, 0.5f}, {200, 80}, 52, ui::kGold, {}, FontRole::Bold);
    coins.SetAlign(HAlign::Right);
    // GoListQuestionScreen writes the coins reached here whenever the ladder is shown.
    game.ladder.quitCoinText = &coins;
    Icon(quit, "quitCoinIcon", "play_coin", {0.93f, 0.5f}, {64, 64});
    quit.Add<RightToLeftMirror>();  // a sentence that ends in the amount

    Label(ladder, "ladderHint", {0.5f, 0.943f}, {900, 70}, 40, kSilver, "LadderHint");
}

// --- the question screen ---

// The `slot`-th lifeline (0–3) answers to F1–F4 and to Q, W, E, R.
void BuildSupport(Node& parent, std::string name, std::string icon, int slot, Vec2 iconSize,
                  engine::Node*& field, std::function<void()> onClick) {
    // The four slots land at 165, 415, 665 and 915, evenly about the middle at 540. With buttons
    // 212 wide, 38 remain between neighbours.
    Node& node =
        ui::PlaceAt(parent, std::move(name), {165.0f + 250.0f * static_cast<float>(slot), 505}, {212, 124});
    node.Add<engine::Image>("play_lifeline_button");
    auto& press = PlainButton(node);
    press.AddListener(std::move(onClick));
    std::string function = "F" + std::to_string(slot + 1);
    // Slot 2 gives F3 and E. The letter is picked out of a four-letter string, so slot has to stay
    // within 0 to 3. The function key is also the hint passed for display.
    engine::BindKeys(press, {function, std::string(1, "qwer"[slot])}, function);
    Node& image = node.AddChild("Image");
    image.SetSize(iconSize);
    auto& picture = image.Add<engine::Image>(std::move(icon));
    picture.SetPreserveAspect(true);
    picture.raycastTarget = false;
    // Writes through the reference into the controller's own pointer, the one Lifelines::Usable
    // reads when the button is pressed.
    field = &node;
}

void BuildAnswers(Node& screen, GameController& game, const PlayScreenData& data) {
    static constexpr std::array<const char*, 4> kCaptions = {"answerOneText", "answerTwoText",
                                                             "answerThreeText", "answerFourText"};
    // BuildPlayScreen looks this node up by name to hand it to the audience dialog.
    Node& answers = screen.AddChild("answersTr");
    answers.Stretch();
    for (int i = 0; i < 4; ++i) {
        // Slots lie at 1190, 1365, 1540 and 1715; 175 apart and 150 high, they leave 25 between
        // them. The button is a child of its slot, so SlideAnswerOut can move it by its local x,
        // with the slot marking the place it belongs to.
        Node& slot = ui::PlaceAt(answers, "answerSlot" + std::to_string(i),
                                 {kWidth / 2, 1190.0f + 175.0f * static_cast<float>(i)}, {1000, 150});
        Node& button = slot.AddChild("answerButtons" + std::to_string(i));
        button.SetSize({1000, 150});
        button.Add<engine::Image>(data.normalAnswerButtonSprite);
        auto& press = PlainButton(button);
        // The index is captured by value, since the loop variable is gone by the time of a press.
        // It counts from 0, whereas the question's correctAnswer counts from 1.
        press.AddListener([&game, i] { game.OnAnswerButtonClick(i); });
        // A–D or 1–4: the key hint sits on the button's corner while the keyboard is in use.
        engine::BindKeys(press, {std::string(1, static_cast<char>('a' + i)), std::to_string(i + 1)},
                         std::string(1, static_cast<char>('A' + i)));
        button.Add<engine::CanvasGroup>();
        button.Add<FadeCanvasGroup>();
        Label(button, "Letter", {0.095f, 0.5f}, {90, 80}, 50, ui::kGold, {}, FontRole::Bold)
            .SetText(AnswerLetter(i) + ":");
        auto& caption = Label(button, kCaptions[i], {0.545f, 0.5f}, {790, 124}, 44, Color::White());
        // Replaces the floor set by Label, 44 × 0.6 = 26.4, so a long answer stays a little
        // larger.
        caption.SetMinFontSize(30);
        caption.SetAlign(HAlign::Left);
        // The marks of the lifelines at the right end: the expert's portrait, then the audience's share.
        Icon(button, "ExpertIcon", "expert_0", {0.8f, 0.5f}, {96, 96}).node().SetActive(false);
        // ShowAudienceAnswer finds this label by the name "Percent", fills it and makes it
        // visible; until then it is hidden.
        auto& percent =
            Label(button, "Percent", {0.905f, 0.5f}, {120, 70}, 42, ui::kGold, {}, FontRole::Bold);
        percent.SetAlign(HAlign::Right);
        percent.node().SetActive(false);
        // Arabic reads from the right: the letter first, then the answer, the lifelines' marks last.
        button.Add<RightToLeftMirror>();
        game.answerButtons[static_cast<std::size_t>(i)] = &button;
    }
    // The controller also keeps the four captions in separate fields. They are found under the
    // names given in the loop, so this has to come after it.
    game.answerOneText = game.answerButtons[0]->Find(kCaptions[0])->Get<engine::Text>();
    game.answerTwoText = game.answerButtons[1]->Find(kCaptions[1])->Get<engine::Text>();
    game.answerThreeText = game.answerButtons[2]->Find(kCaptions[2])->Get<engine::Text>();
    game.answerFourText = game.answerButtons[3]->Find(kCaptions[3])->Get<engine::Text>();
}

void BuildMain(Node& screen, GameController& game, const PlayScreenData& data) {
    Node& main = screen.AddChild("mainScreen");
    main.Stretch();
    // Starts hidden. The lifelines refuse to act until the controller shows it, because Usable
    // asks whether this node is active.
    main.SetActive(false);
    game.mainScreen = &main;

    // The prize of this question, top left.
    // Clear of the countdown ring (390 … 690); the coins end a little before their icon.
    Node& prize = ui::PlaceAt(main, "prizePanel", {200, 150}, {340, 210});
    // A backdrop only, so it takes no presses. It spans 30 to 370, which leaves 20 before the
    // ring's left edge.
    prize.Add<engine::Image>("play_prize_panel").raycastTarget = false;
    game.questionNumberText = &Label(prize, "questionNumberText", {0.5f, 0.2f}, {300, 50}, 34, kSilver);
    game.moneyText = &Label(prize, "moneyText", {0.5f, 0.5f}, {310, 80}, 60, ui::kGold, {}, FontRole::Bold);
    // Centred at 0.24 × 340 = 81.6 and 200 wide, the text ends near 182, while the icon centred at
    // 217.6 begins near 194.
    auto& coins = Label(prize, "coinText", {0.24f, 0.8f}, {200, 56}, 42, Color::White());
    coins.SetAlign(HAlign::Right);
    game.coinText = &coins;
    Icon(prize, "coinIcon", "play_coin", {0.64f, 0.8f}, {48, 48});

    // The host's voice, top right: the voice dialog.
    Node& voice = ui::PlaceAt(main, "voiceIcon", {958, 150}, {150, 150});
    voice.Add<engine::Image>("play_round_button");
    // Carries no listener of its own here; the dialog to open is described by the ButtonOpenDialog
    // beside it.
    voice.Add<engine::Button>();
    auto& open = voice.Add<ButtonOpenDialog>();
    open.dialogType = DialogType::SelectVoice;
    open.dialogShow = DialogShow::DONT_SHOW_IF_OTHERS_SHOWING;
    // The controller keeps this picture, which starts with the sprite for the voice being on.
    game.mcImage = &Icon(voice, "mcImage", data.mcOn, {0.5f, 0.5f}, {92, 92});
    game.hostVoice.catalogue.voiceIcon = &voice;

    // The countdown ring with its number, top centre.
    Node& timer = ui::PlaceAt(main, "timer", {kWidth / 2, 215}, {300, 300});
    timer.Add<engine::Image>("play_timer_track").raycastTarget = false;
    Node& ring = timer.AddChild("timerProgress");
    ring.Stretch();
    auto& progress = ring.Add<engine::Image>("play_timer_ring", data.circleTimerFromColor);
    // A radial fill lets the ring be drawn in part, in step with the remaining time. The countdown
    // holds both the ring and its number.
    progress.SetFillMethod(engine::FillMethod::Radial);
    progress.raycastTarget = false;
    game.countdown.timerProgress = &progress;
    game.countdown.timerText =
        &Label(timer, "timerText", {0.5f, 0.5f}, {200, 140}, 112, Color::White(), {}, FontRole::Bold);
    // Shows the full time from the start, before the countdown has written anything.
    game.countdown.timerText->SetText(std::to_string(data.questionTimer));

    // The lifelines.
    Lifelines& lifelines = game.lifelines;
    // The lambdas capture a local reference, yet what they use is game.lifelines itself, so they
    // stay valid after this function returns, for as long as the controller lives.
    BuildSupport(main, "support5050", "play_lifeline_5050", 0, {150, 64}, game.support5050,
                 [&lifelines] { lifelines.On5050Click(); });
    BuildSupport(main, "supportAudience", "play_lifeline_audience", 1, {108, 84}, game.supportAudience,
                 [&lifelines] { lifelines.OnAskAudienceClick(); });
    BuildSupport(main, "supportNewQuestion", "play_lifeline_newquestion", 2, {88, 88},
                 game.supportNewQuestion, [&lifelines] { lifelines.OnNewQuestionClick(); });
    BuildSupport(main, "supportExpert", "play_lifeline_expert", 3, {92, 92}, game.supportExpert,
                 [&lifelines] { lifelines.OnAskExpertClick(); });

    // The question.
    Node& panel = ui::PlaceAt(main, "questionPanel", {kWidth / 2, 850}, {1040, 440});
    panel.Add<engine::Image>("play_question_panel").raycastTarget = false;
    auto& question = Label(panel, "questionText", {0.5f, 0.5f}, {900, 340}, 54, Color::White());
    // Raises the floor from 54 × 0.6 = 32.4 to 34, so a long question stays readable.
    question.SetMinFontSize(34);
    game.questionText = &question;
    // Reporting the question on screen, at the panel's top right corner.
    auto& report = ui::AddButton(panel, "reportQuestionButton", "ReportButton", {0.88f, 0.0f}, {200, 70},
                                 ui::kSecondaryButton);
    // The button itself is not switched off with the screen, so the check sits in the press: while
    // the game takes no actions, nothing opens.
    report.AddListener([&game] {
        if (game.interactable) game.OpenReportDialog();
    });

    // Fills the controller's answer buttons and captions, which the lifelines and the audience
    // dialog depend on.
    BuildAnswers(main, game, data);
}

// --- dialogs ---

void BuildContinue(Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Continue, {920, 1060});
    Node& panel = b.panel();
    auto& head = Label(panel, "messText", {0.5f, 0.1f}, {780, 110}, 70, ui::kGold, {}, FontRole::Bold);
    Icon(panel, "continueIcon", "play_ruby", {0.5f, 0.27f}, {160, 160});
    auto& offer = Label(panel, "messText2", {0.5f, 0.44f}, {780, 150}, 46, kPale);
    // Slightly above the 27.6 that Label allows by default for this size.
    offer.SetMinFontSize(30);
    auto& cost = Label(panel, "rubyText", {0.5f, 0.565f}, {780, 60}, 38, kSilver);
    // Or a video for free: the button, or the time until the next one.
    Node& video = panel.AddChild("continueVideo");
    video.SetAnchor({0.5f, 0.7f});
    video.SetSize({760, 130});
    auto& videoButton =
        ui::AddButton(video, "continueVideoButton", "ContinueWithVideo", {0.5f, 0.5f}, {720, 120});
    auto& rewarded = videoButton.node().Add<RewardedVideoButton>();
    rewarded.adType = "rewarded_video_continue";
    // Stretched over the same area as the video button, as the two take turns in one place.
    Node& wait = video.AddChild("continueVideoTimer");
    wait.Stretch();
    auto& waitLabel = Label(wait, "label", {0.4f, 0.5f}, {460, 70}, 38, kSilver, "NextVideoIn");
    waitLabel.SetWrap(false);
    auto& timer = Label(wait, "timerText", {0.84f, 0.5f}, {200, 80}, 50, ui::kGold, {}, FontRole::Bold);
    // The button is what shows first; the waiting time stays hidden until the group needs it.
    wait.SetActive(false);
    auto& group = video.Add<RewardedVideoGroup>();
    // The group gets both alternatives and the label for the time, so it can swap them without
    // searching the tree.
    group.buttonGroup = &videoButton.node();
    group.textGroup = &wait;
    group.timerText = &timer;
    group.rewardedVideoButton = &rewarded;
    // The keys go on with the game; giving up is left without a binding here, so a hasty Enter
    // does not end the game.
    engine::BindKeys(b.Button("yesButton", "ContinueButton", {0.28f, 0.88f}, {370, 140}),
                     {"return", "space"});
    b.Button("closeButton", "GiveUp", {0.72f, 0.88f}, {370, 140}, ui::kSecondaryButton);
    // Beside the ruby, the one place inside the frame that no text or button of the dialog takes.
    b.Button("reportButton", "ReportButton", {0.8f, 0.285f}, {220, 80}, ui::kSecondaryButton);
    // Finished once the widgets exist, so its fields can be filled with pointers to them.
    auto& dialog = b.Finish<ContinueDialog>();
    dialog.videoButton = &rewarded;
    dialog.messText = &head;
    dialog.messText2 = &offer;
    dialog.rubyText = &cost;
    // Neither Escape nor a press outside may dismiss the offer, because closing it by accident
    // would cost the player the game.
    dialog.enableEscape = false;
    dialog.closeIfClickOutside = false;
    dialog.enableAd = false;  // no advert while the player decides whether to pay
}

void BuildEndGame(Node& parent, const PlayScreenData& data) {
    ui::DialogBuilder b(parent, DialogType::EndGame, {940, 1180});
    Node& panel = b.panel();
    // Replaces the panel's usual picture with the one for results.
    panel.Get<engine::Image>()->SetSprite("play_result_panel");
    auto& title = b.Title("GameOver");
    // Moves and enlarges the title that the builder has already placed.
    title.node().SetAnchor({0.5f, 0.09f});
    title.SetFontSize(76);

    // The victory and the normal content fill the same panel area. Both are handed to the dialog,
    // which has to show one and hide the other.
    Node& victory = panel.AddChild("victoryContent");
    victory.Stretch();
    Icon(victory, "rays", "play_rays", {0.5f, 0.255f}, {560, 560});
    Icon(victory, "trophy", "play_trophy", {0.5f, 0.255f}, {300, 300});
    Label(victory, "victoryText", {0.5f, 0.425f}, {820, 70}, 48, ui::kGold, "TopPrizeWon", FontRole::Bold);
    Node& normal = panel.AddChild("normalContent");
    normal.Stretch();
    Icon(normal, "medal", "play_medal", {0.5f, 0.29f}, {290, 290});

    // "hasCorrect" and "noCorrect" form a second such pair, independent of the first: the prize
    // reached, or a consoling text when no question was answered.
    Node& reached = panel.AddChild("hasCorrect");
    reached.Stretch();
    Label(reached, "reachedLabel", {0.5f, 0.505f}, {800, 60}, 42, kSilver, "ReachedLabel");
    auto& money = Label(reached, "moneyText", {0.5f, 0.585f}, {820, 110}, 92, ui::kGold, {}, FontRole::Bold);
    // Right-aligned so that the amount grows away from its icon: on a panel 940 wide the text ends
    // near 480 and the icon begins near 488.
    auto& coins =
        Label(reached, "coinText", {0.351f, 0.668f}, {300, 70}, 54, Color::White(), {}, FontRole::Bold);
    coins.SetAlign(HAlign::Right);
    Icon(reached, "coinIcon", "play_coin", {0.553f, 0.668f}, {64, 64});
    Node& none = panel.AddChild("noCorrect");
    none.Stretch();
    auto& consolation = Label(none, "noPrizeText", {0.5f, 0.55f}, {780, 180}, 46, kPale, "NoPrizeMess");
    consolation.SetMinFontSize(30);

    // The stake the replay takes, at the right end of its button.
    auto& replay = b.Button("replayButton", "PlayAgain", {0.5f, 0.79f}, {700, 150});
    // Enter or Space starts the replay, which takes a stake, and does not go home.
    engine::BindKeys(replay, {"return", "space"});
    // A child of the replay button, so it moves along with it. The amount is left empty here and
    // handed to the dialog to fill.
    Node& stake = replay.node().AddChild("stake");
    stake.SetAnchor({0.84f, 0.5f});
    stake.SetSize({180, 80});
    auto& betText = Label(stake, "betText", {0.35f, 0.5f}, {120, 70}, 46, ui::kDarkText, {}, FontRole::Bold);
    betText.SetAlign(HAlign::Right);
    auto& betIcon = Icon(stake, "coinIcon", "play_coin", {0.82f, 0.5f}, {56, 56});
    b.Button("homeButton", "HomeButton", {0.5f, 0.905f}, {420, 110}, ui::kSecondaryButton);

    auto& dialog = b.Finish<EndGameDialog>();
    dialog.title = &title;
    dialog.moneyText = &money;
    dialog.coinText = &coins;
    dialog.betText = &betText;
    dialog.coinIcon = &betIcon.node();
    dialog.hasCorrect = &reached;
    dialog.noCorrect = &none;
    dialog.victoryContent = &victory;
    dialog.normalContent = &normal;
    // The overlay is the Image on the dialog's root node, not on its panel. The two colours below
    // let the dialog tint it by outcome.
    dialog.overlay = b.node().Get<engine::Image>();
    dialog.normalOverlayColor = data.normalOverlayColor;
    dialog.victoryOverlayColor = data.victoryOverlayColor;
    // As with the continue offer, the result is left through its buttons.
    dialog.enableEscape = false;
    dialog.closeIfClickOutside = false;
    // The result is the player's moment (a victory with its confetti): no advert over it; the period
    // is left untouched, so the next dialog that allows one may bring it.
    dialog.enableAd = false;
}

void BuildLeaveGame(Node& parent) {
    ui::DialogBuilder b(parent, DialogType::LeaveGame, {900, 720});
    b.Title("LeaveGameTitle");
    // Its text is written by LeaveGameDialog::Show, since the amount of coins is part of the
    // sentence.
    auto& message = Label(b.panel(), "messageText", {0.5f, 0.44f}, {780, 260}, 48, kPale);
    message.SetMinFontSize(30);
    // LeaveGameDialog::Start binds "leaveGameButton" and "closeButton" by these names. Enter or
    // Space confirms leaving.
    engine::BindKeys(b.Button("leaveGameButton", "LeaveButton", {0.28f, 0.83f}), {"return", "space"});
    b.Button("closeButton", "KeepPlaying", {0.72f, 0.83f}, {360, 130}, ui::kSecondaryButton);
    // Escape and a press outside are not switched off here, unlike in the two dialogs above,
    // because closing this one merely lets the game go on.
    auto& dialog = b.Finish<LeaveGameDialog>();
    dialog.messageText = &message;
    dialog.enableAd = false;
}

void BuildAskAudience(Node& parent, Node& answersTr, const PlayScreenData& data) {
    // The answers node has to be built already. The three values copied below come from the
    // screen's data, so they can be tuned without touching the dialog.
    auto& dialog = BuildAskAudienceDialog(parent, answersTr);
    dialog.topAnswer = data.topAnswer;
    dialog.remainderAnswer = data.remainderAnswer;
    dialog.maxColumnHeight = data.maxColumnHeight;
}

// The expert is asked about the question on screen, and marks the answer it names there.
void BuildExperts(Node& parent) {
    BuildChooseExpertDialog(parent);
    auto& answer = BuildExpertAnswerDialog(parent);
    // Captures nothing and looks the controller up at the moment of asking, so it holds the
    // question then on screen. Without a controller the expert gets a default ExpertQuestion.
    answer.question = [] {
        ExpertQuestion q;
        if (GameController* game = GameController::instance) {
            q.correctAnswer = game->question.correctAnswer;
            q.currentQuestion = game->currentQuestion;
            // These indexes count from 0 while correctAnswer counts from 1: after a fifty-fifty
            // that left the second and third answers, present is {1, 2} and a right third answer
            // is 3. Answers still sliding out are not included.
            q.present = game->lifelines.GetAnswerIndexes();
        }
        return q;
    };
    // expertAnswer counts from 1 here; ShowExpertAnswer ignores a value outside 1 to 4.
    answer.onHelp = [](int expertIndex, int expertAnswer) {
        if (GameController* game = GameController::instance)
            game->lifelines.ShowExpertAnswer(expertIndex, expertAnswer);
    };
}

// The voice dialog; its switch also tells the controller, which reads again or falls silent.
void BuildSelectVoice(Node& parent, GameController& game) {
    // The builder returns loose pointers, which are handed to the catalogue one by one. A widget
    // added to the dialog for the catalogue needs its own line here.
    SelectVoiceWidgets w = BuildSelectVoiceDialog(parent);
    VoiceCatalogue& catalogue = game.hostVoice.catalogue;
    catalogue.voiceScrollRect = w.voiceScrollRect;
    catalogue.entryTemplate = w.entryTemplate;
    catalogue.frameSelectVoice = w.frameSelectVoice;
    catalogue.installLangMsg1 = w.installLangMsg1;
    catalogue.installLangMsg2 = w.installLangMsg2;
    catalogue.installLangBtnSetting = w.installLangBtnSetting;
    // Needs a Button on the switch's own node, as the result of Get is used unchecked.
    w.mcToggle->node().Get<engine::Button>()->AddListener([&game] { game.OnToggleMc(); });
    w.installLangBtnSetting->Get<engine::Button>()->AddListener([&game] {
        Sound::PlayButton(Sound::Button::Default, 0.5f);
        game.hostVoice.speech.OpenTTSSettings();
    });
}

}  // namespace

GameController& BuildPlayScreen(Node& root, const PlayScreenData& data, const VoiceData& voice) {
    Node& screen = root.AddChild("playScreen");
    screen.Stretch();
    BuildStageBackground(screen, true);
    // The experts' pictures; the defaults until the scene's own data are read.
    screen.Add<SpriteController>();
    // Created ahead of the builders, since they take a reference to it and keep that reference in
    // their listeners. It lives on the screen node, together with the widgets it drives.
    auto& game = screen.Add<GameController>();
    game.SetScreenData(data);
    game.SetVoiceData(voice);
    // SlideAnswerOut reads the width of this node to know how far an answer must travel.
    game.rootCanvas = &screen;

    BuildLadder(screen, game, data);
    BuildMain(screen, game, data);

    // Has to follow BuildMain, which creates "answersTr": the result of the search is dereferenced
    // at once.
    BuildAskAudience(screen, *screen.FindInTree("answersTr"), data);
    BuildExperts(screen);
    BuildContinue(screen);
    BuildEndGame(screen, data);
    BuildLeaveGame(screen);
    BuildShopDialog(screen);
    BuildClaimDialog(screen);
    BuildSelectVoice(screen, game);
    BuildReportDialog(screen);
    screen.Add<ReportUpload>();
    ui::BuildToast(screen);

    // A screen that lacks a widget the controller drives cannot be played: it is not shown, and the
    // player is taken home.
    if (!game.CheckWidgets()) {
        // The check runs after the dialogs are built, so their widgets can be covered as well.
        platform::LogError("play screen: cannot be played; back to the home screen");
        screen.SetActive(false);
        CUtils::LoadScene(HOME_SCENE, false);
    }
    // Returned even when the check failed, so a caller holds a valid controller on a screen that
    // has been switched off.
    return game;
}

void BuildPlayScene(Node& root) {
    GameController& game = BuildPlayScreen(root, PlayScreenData::Load(), VoiceData::Load());
    // Loaded after the build, so until this point the pictures are the controller's defaults.
    if (auto* sprites = game.node().Get<SpriteController>()) sprites->Load();
}

}  // namespace quiz
