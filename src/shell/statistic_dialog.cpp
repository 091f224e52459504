/*
 * Lays out the statistics dialog and fills it with the player's figures. The builder makes three
 * tiles and three rate rows, and FindWidgets later looks up their texts and bars by node name, so
 * a name changed in one place must be changed in the other. Show repeats that lookup, takes one
 * set of figures from Statistics::Figures() and copies it into the widgets, passing over those
 * that were not found.
 */
#include "shell/statistic_dialog.h"

#include <string>

#include "records/statistics.h"
#include "ui/audio.h"
#include "ui/dialog_state.h"
#include "ui/ui_builder.h"

namespace quiz {
namespace {

using engine::Color;
using engine::FontRole;
using engine::HAlign;
using engine::Node;
using engine::Vec2;

constexpr Vec2 kPanel{940, 1340};
constexpr Vec2 kTile{272, 300};
constexpr float kTilesY = 390;
constexpr float kBarWidth = 800;

// A bar is either a node with a "fill" child, as RateRow builds it, or a node that carries the
// filling image itself. The result is null when the node or its image is missing.
engine::Image* FillOf(Node* node) {
    if (node == nullptr) return nullptr;
    Node* fill = node->Find("fill");
    return fill != nullptr ? fill->Get<engine::Image>() : node->Get<engine::Image>();
}

engine::Text& Label(Node& parent, std::string name, std::string phrase, Vec2 center, Vec2 size, float font,
                    Color color, FontRole role = FontRole::Regular) {
    // Anchoring at {0, 0} makes `center` an offset from the parent's corner in the same units as
    // kPanel and kTile, not a fraction of the parent's size.
    auto& text = ui::AddText(parent, std::move(name), std::move(phrase), {0, 0}, size, font, color);
    text.node().SetPosition(center);
    text.SetFont(role);
    text.SetWrap(false);
    // The text may shrink to 55 percent of its size, from 40 to 22 for example, because it does
    // not wrap. Callers that turn wrapping on or need another limit change it on the returned
    // text.
    text.SetMinFontSize(font * 0.55f);
    return text;
}

// One of the three figures side by side: a caption, the number, and a line under it.
Node& Tile(Node& panel, const char* name, const char* caption, float x) {
    Node& tile = ui::PlaceAt(panel, name, {x, kTilesY}, kTile);
    ui::AddPicture(tile, "stat_tile");
    auto& label =
        Label(tile, std::string(name) + "Label", caption, {kTile.x / 2, 56}, {244, 80}, 34, ui::kSilverBlue);
    // Label switches wrapping off, so it is turned on again here for captions too long for one
    // line of 244 units.
    label.SetWrap(true);
    return tile;
}

// The line under a tile's number; a long translation takes two lines.
void SubLine(Node& tile, const char* name) {
    // The phrase is left empty because Show writes the text; FindWidgets finds it by `name`.
    auto& text = Label(tile, name, {}, {kTile.x / 2, 250}, {250, 80}, 32, ui::kGold);
    text.SetWrap(true);
    text.SetMinFontSize(22);
}

// A rate: its caption at the left, its figure at the right, the bar under both.
void RateRow(Node& panel, const char* name, const char* caption, const char* figure, const char* barName,
             float y) {
    Node& row = ui::PlaceAt(panel, name, {kPanel.x / 2, y}, {kBarWidth, 150});
    // Caption and figure share the width without overlapping: of 800 units the caption is centred
    // at 288 and 576 wide, covering 0 to 576, and the figure is centred at 688 and 224 wide,
    // covering 576 to 800.
    auto& label = Label(row, std::string(name) + "Label", caption, {kBarWidth * 0.36f, 40},
                        {kBarWidth * 0.72f, 64}, 40, ui::kLightText);
    label.SetAlign(HAlign::Left);
    auto& value = Label(row, figure, {}, {kBarWidth * 0.86f, 40}, {kBarWidth * 0.28f, 70}, 52, ui::kGold,
                        FontRole::Bold);
    value.SetAlign(HAlign::Right);
    // Centred at 112 and 48 high, the bar covers 88 to 136, below the caption and inside the row's
    // 150.
    Node& bar = ui::PlaceAt(row, barName, {kBarWidth / 2, 112}, {kBarWidth, 48});
    ui::AddPicture(bar, "home_bar_back");
    Node& fill = bar.AddChild("fill");
    fill.Stretch(6);
    auto& image = ui::AddPicture(fill, "home_bar_fill");
    image.SetFillMethod(engine::FillMethod::Horizontal);
    // The bar stays empty until Show sets its amount.
    image.SetFillAmount(0);
}

}  // namespace

void StatisticDialog::FindWidgets() {
    // Only fields that are still null are looked up, so a widget set from outside is kept and
    // calling this from both Start and Show does no harm.
    auto text = [this](engine::Text*& field, std::string_view name) {
        if (field == nullptr) field = FindText(name);
    };
    text(numGamesTxt, "numGamesTxt");
    text(numWinTxt, "numWinTxt");
    text(numQuestTxt, "numQuestTxt");
    text(numCorrectQuesTxt, "numCorrectQuesTxt");
    text(moneyTxt, "moneyTxt");
    text(winRateTxt, "winRateTxt");
    text(correctRateTxt, "correctRateTxt");
    text(reachedQuestTxt, "reachedQuestTxt");
    auto bar = [this](engine::Image*& field, std::string_view name) {
        if (field == nullptr) field = FillOf(node().FindInTree(name));
    };
    bar(winrateProgress, "winrateProgress");
    bar(correctProgress, "correctProgress");
    bar(reachedQuestProgress, "reachedQuestProgress");
}

void StatisticDialog::Start() {
    Dialog::Start();
    FindWidgets();
    BindButton("closeButton", [this] { OnCloseClick(); });
    BindButton("okButton", [this] { OnCloseClick(); });
}

void StatisticDialog::Show() {
    Dialog::Show();
    FindWidgets();
    // One snapshot feeds all texts and bars, so a rate's figure and its bar come from the same
    // reading of the counters.
    StatisticFigures f = Statistics::Figures();
    auto set = [](engine::Text* text, std::string value) {
        if (text != nullptr) text->SetText(std::move(value));
    };
    auto fill = [](engine::Image* image, float amount) {
        if (image != nullptr) image->SetFillAmount(amount);
    };
    set(numGamesTxt, f.numGamesTxt);
    set(numWinTxt, f.numWinTxt);
    set(numQuestTxt, f.numQuestTxt);
    set(numCorrectQuesTxt, f.numCorrectQuesTxt);
    set(moneyTxt, f.moneyTxt);
    set(winRateTxt, f.winRateTxt);
    set(correctRateTxt, f.correctRateTxt);
    set(reachedQuestTxt, f.reachedQuestTxt);
    fill(winrateProgress, f.winrateProgress);
    fill(correctProgress, f.correctProgress);
    fill(reachedQuestProgress, f.reachedQuestProgress);
}

void StatisticDialog::OnCloseClick() {
    // A press while the dialog does not count as open makes no sound and does not call Close
    // again.
    if (!IsOpen(*this)) return;
    Sound::PlayButton(Sound::Button::Button2, 0.5f);
    Close();
}

StatisticDialog& BuildStatisticDialog(Node& parent) {
    ui::DialogBuilder b(parent, DialogType::Statistic, kPanel);
    Node& panel = b.panel();
    auto& title =
        Label(panel, "title", "Statistics", {kPanel.x / 2, 110}, {720, 110}, 66, ui::kGold, FontRole::Bold);
    title.SetMinFontSize(34);
    b.CloseButton();

    // A tile's width plus a gap of 22 gives 294, so the tiles are centred at 176, 470 and 764 and
    // cover 40 to 900 of the panel's 940, with equal margins.
    const float step = kTile.x + 22;
    Node& games = Tile(panel, "gamesTile", "GamesPlayed", kPanel.x / 2 - step);
    Label(games, "numGamesTxt", {}, {kTile.x / 2, 160}, {250, 110}, 92, Color::White(), FontRole::Bold);
    SubLine(games, "numWinTxt");
    Node& questions = Tile(panel, "questionsTile", "QuestionsSeen", kPanel.x / 2);
    Label(questions, "numQuestTxt", {}, {kTile.x / 2, 160}, {250, 110}, 92, Color::White(), FontRole::Bold);
    SubLine(questions, "numCorrectQuesTxt");
    Node& coins = Tile(panel, "coinsTile", "CoinsWon", kPanel.x / 2 + step);
    Label(coins, "moneyTxt", {}, {kTile.x / 2, 160}, {250, 110}, 72, Color::White(), FontRole::Bold);
    // The coin stands at the height where the other two tiles have their second line.
    ui::AddPicture(ui::PlaceAt(coins, "coinIcon", {kTile.x / 2, 250}, {60, 60}), "home_coin");

    // The rows are 180 apart and 150 high, which leaves 30 between them: the first covers 625 to
    // 775, the next starts at 805.
    RateRow(panel, "winRate", "WinRate", "winRateTxt", "winrateProgress", 700);
    RateRow(panel, "correctRate", "CorrectRate", "correctRateTxt", "correctProgress", 880);
    RateRow(panel, "reachedQuest", "AverageReached", "reachedQuestTxt", "reachedQuestProgress", 1060);

    b.Button("okButton", "Ok", {0.5f, 0.93f}, {360, 120}, ui::kSecondaryButton);
    auto& dialog = b.Finish<StatisticDialog>();
    dialog.enableBannerAd = true;  // its panel ends well above the strip
    return dialog;
}

}  // namespace quiz
