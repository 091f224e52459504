#include "game/ask_audience_dialog.h"

#include <algorithm>

#include "engine/keyboard.h"
#include "game/game_controller.h"
#include "platform/random.h"
#include "ui/audio.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"
#include "ui/right_to_left_mirror.h"
#include "ui/ui_builder.h"

namespace quiz {

int AskAudienceDialog::GetRemainScore(const std::array<int, 4>& result) {
    int sum = 0;
    for (int share : result) sum += share;
    return 100 - sum;
}

std::array<int, 4> AskAudienceDialog::Vote(int correctAnswer, int currentQuestion,
                                           const std::array<bool, 4>& present) {
    auto& rng = platform::Rng();
    std::array<int, 4> result{};
    // A question whose right answer is out of range still gets a vote that adds up; A stands in for it.
    int c = correctAnswer >= 1 && correctAnswer <= 4 ? correctAnswer - 1 : 0;
    int share = rng.Range(60, 95) - 5 * currentQuestion + 5;
    if (share <= 0) share = rng.Range(6, 40);
    result[static_cast<std::size_t>(c)] = share;
    for (std::size_t i = 0; i < 4; ++i) {
        int rest = GetRemainScore(result);
        if (result[i] != 0) continue;
        if (i == 3 || (i == 2 && result[3] != 0)) {
            result[i] = rest;
        } else {
            result[i] = static_cast<int>(static_cast<float>(rest) * rng.Range(0.2f, 0.9f));
        }
    }
    int removed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (present[i]) continue;
        removed += result[i];
        result[i] = 0;
    }
    if (removed > 0) {
        // Half of the removed share goes to the first answer left with a vote, the rest of the hundred to
        // the second; a third answer left keeps its own.
        int first = -1;
        bool second = false;
        for (std::size_t i = 0; i < 4; ++i) {
            if (result[i] == 0) continue;
            if (first < 0) {
                first = static_cast<int>(i);
                result[i] += removed / 2;
                continue;
            }
            result[i] = 0;
            result[i] = GetRemainScore(result);
            second = true;
            break;
        }
        // The other answer left got no vote of its own: what it would have taken stays with the first,
        // so that the shares still add up to 100.
        if (!second && first >= 0) result[static_cast<std::size_t>(first)] += GetRemainScore(result);
    }
    return result;
}

bool AskAudienceDialog::Present(int i) const {
    if (GameController* game = GameController::instance) {
        std::vector<int> indexes = game->lifelines.GetAnswerIndexes();
        return std::find(indexes.begin(), indexes.end(), i) != indexes.end();
    }
    if (answersTr == nullptr || i >= static_cast<int>(answersTr->children().size())) return false;
    const auto& slot = answersTr->children()[static_cast<std::size_t>(i)];
    return !slot->children().empty() && slot->children().front()->activeSelf();
}

engine::Node* AskAudienceDialog::Bar(int i) const {
    if (columns == nullptr || i >= static_cast<int>(columns->children().size())) return nullptr;
    const auto& column = columns->children()[static_cast<std::size_t>(i)];
    return column->children().empty() ? nullptr : column->children().front().get();
}

void AskAudienceDialog::Start() {
    Dialog::Start();
    BindButton("okButton", [this] {
        if (!IsOpen(*this)) return;
        Sound::PlayButton(Sound::Button::Default, 0.5f);
        Close();
    });
    BindButton("closeButton", [this] {
        if (!IsOpen(*this)) return;
        Sound::PlayButton(Sound::Button::Button2, 0.5f);
        Close();
    });
}

void AskAudienceDialog::Show() {
    Dialog::Show();
    hasResult = false;
    result = {};
    for (int i = 0; i < 4; ++i) {
        engine::Node* bar = Bar(i);
        if (bar == nullptr) continue;
        bar->parent()->SetActive(Present(i));
        bar->SetSize({bar->size().x, 0});
        if (engine::Node* score = bar->Find("Score")) score->Get<engine::Text>()->SetText("");
    }
    StopTask(pending_);
    pending_ = Schedule(kVoteSeconds, [this] { ShowResult(); });
}

void AskAudienceDialog::ShowResult() {
    GameController* game = GameController::instance;
    if (game == nullptr) return;
    std::array<bool, 4> present{};
    for (int i = 0; i < 4; ++i) present[static_cast<std::size_t>(i)] = Present(i);
    result = Vote(game->question.correctAnswer, game->currentQuestion, present);
    hasResult = true;
    DrawResult();
}

void AskAudienceDialog::DrawResult() {
    int top = *std::max_element(result.begin(), result.end());
    for (int i = 0; i < 4; ++i) {
        engine::Node* bar = Bar(i);
        if (bar == nullptr) continue;
        int share = result[static_cast<std::size_t>(i)];
        float height = top > 0 ? maxColumnHeight * static_cast<float>(share) / static_cast<float>(top) : 0;
        bar->SetSize({bar->size().x, height});
        bar->Get<engine::Image>()->SetSprite(share == top ? topAnswer : remainderAnswer);
        if (engine::Node* score = bar->Find("Score"))
            score->Get<engine::Text>()->SetText(std::to_string(share) + "%");
    }
}

void AskAudienceDialog::Close() {
    // A close while closing (the back key and a press outside in one frame) gives the time back once.
    bool open = IsOpen(*this);
    Dialog::Close();
    if (!open) return;
    StopTask(pending_);
    GameController* game = GameController::instance;
    if (game == nullptr) return;
    game->lifelines.OnAskAudienceDialogClosed();
    if (hasResult) game->lifelines.ShowAudienceAnswer(result);
}

AskAudienceDialog& BuildAskAudienceDialog(engine::Node& parent, engine::Node& answersTr) {
    using engine::FontRole;
    using engine::Node;
    ui::DialogBuilder b(parent, DialogType::AskAudience, {940, 1180});
    b.Title("AskAudienceTitle").node().SetAnchor({0.5f, 0.09f});
    b.CloseButton();

    // The chart: a floor line, and four columns whose bars grow up from it.
    Node& chart = b.panel().AddChild("chart");
    chart.SetAnchor({0.5f, 0.5f});
    chart.SetPosition({0, 10});
    chart.SetSize({800, 720});
    ui::AddPicture(chart, "audience_chart");
    Node& columns = chart.AddChild("columns");
    columns.Stretch();
    for (int i = 0; i < 4; ++i) {
        Node& column = columns.AddChild("column" + std::to_string(i));
        column.SetAnchors({0.125f + 0.25f * static_cast<float>(i), 0},
                          {0.125f + 0.25f * static_cast<float>(i), 1});
        column.SetSize({150, 0});
        Node& bar = column.AddChild("Image");
        bar.SetAnchor({0.5f, 1});
        bar.SetPivot({0.5f, 1});
        bar.SetPosition({0, -86});
        bar.SetSize({112, 0});
        ui::AddPicture(bar, "audience_bar");
        Node& score = bar.AddChild("Score");
        score.SetAnchor({0.5f, 0});
        score.SetPosition({0, -34});
        score.SetSize({150, 56});
        auto& text = score.Add<engine::Text>(std::string(), 42, ui::kLightText);
        text.SetFont(FontRole::Bold);
        auto& letter = ui::AddText(column, "Letter", {}, {0.5f, 1}, {100, 70}, 52, ui::kGold);
        letter.node().SetPosition({0, -42});
        letter.SetFont(FontRole::Bold);
        letter.SetMinFontSize(40);  // a taller face (Arabic) shrinks a little instead of spilling over
        letter.SetText(AnswerLetter(i));
    }
    columns.Add<RightToLeftMirror>();  // Arabic reads the answers from the right
    engine::BindKeys(b.Button("okButton", "Ok", {0.5f, 0.905f}), {"return", "space"});

    auto& dialog = b.Finish<AskAudienceDialog>();
    dialog.columns = &columns;
    dialog.answersTr = &answersTr;
    dialog.enableAd = false;  // the vote is read against the clock
    return dialog;
}

}  // namespace quiz
