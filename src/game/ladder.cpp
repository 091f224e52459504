// The prize ladder: its texts once per game, its looks between questions, and the hand-over to the
// question screen.
#include "game/ladder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/bet_utils.h"
#include "engine/keyboard.h"
#include "engine/tween.h"
#include "game/game_controller.h"
#include "game/question_button.h"
#include "questions/utils.h"
#include "ui/audio.h"
#include "ui/fade_canvas_group.h"

namespace quiz {
namespace {

using engine::Color;
namespace Tween = engine::Tween;
constexpr int kRungs = PlayScreenData::kRungs;

// Gives null both for a missing node and for one without children, so RungButton and
// MissingWidgets can probe a half-built tree. The pointer is borrowed; the tree keeps the node.
engine::Node* FirstChild(engine::Node* node) {
    if (node == nullptr || node->children().empty()) return nullptr;
    return node->children().front().get();
}

// Dereferences the Button without a check, so it relies on the widget that MissingWidgets asks of
// each rung.
void SetInteractable(engine::Node& button, bool on) {
    button.Get<engine::Button>()->SetInteractable(on);
}

}  // namespace

int Ladder::GetCoin(int baseCoin) {
    std::int64_t stake = BetUtils::GetCurrentBet();
    // Without a stake the formula runs on 50: a baseCoin of 10 gives 10 × 50 / 5 = 100 coins.
    if (stake <= 0) stake = 50;
    // Widened: the product of a large weight and the largest stake would not fit in 32 bits.
    std::int64_t coins = std::int64_t{baseCoin} * stake / 5;
    // The product is divided last, so only its own remainder is lost: baseCoin 3 at stake 7 gives
    // 21 / 5 = 4, while dividing the stake first would give 3. The clamp keeps the narrowing to
    // int from wrapping.
    return static_cast<int>(
        std::clamp<std::int64_t>(coins, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QuestionAward Ladder::GetQuestionAward() const {
    // currentQuestion counts from 1 and is still open, so the last rung passed is one below it and
    // its array index one lower again. Question 5 gives index 3, which is rung 4; question 1 gives
    // -1 and the empty award; question 16, past the top, gives index 14, which is rung 15.
    int index = game_.currentQuestion - 2;
    if (index < 0) return {};
    return game_.data.awardForQuestion[static_cast<std::size_t>(std::min(index, kRungs - 1))];
}

engine::Node* Ladder::RungButton(int rung) const {
    // The top rung lives in its own container, not among the rows of the list.
    if (rung == kRungs) return FirstChild(oneMilQuestionTr);
    if (listQuestionTr == nullptr || rung < 1 || rung > kRungs - 1) return nullptr;
    auto& rows = listQuestionTr->children();
    // Rows run from the top down: rung 14 is row 0 and rung 1 is row 13. A container with too few
    // rows yields null instead of reading past its end.
    auto row = static_cast<std::size_t>(kRungs - 1 - rung);
    return row < rows.size() ? FirstChild(rows[row].get()) : nullptr;
}

// The captions are fixed at the stake of this call, whereas CoinsReached computes afresh. The
// stake must therefore be settled before, or the rungs and the quit line would disagree.
void Ladder::LoadListQuestion() {
    for (int rung = 1; rung <= kRungs; ++rung) {
        engine::Node& button = *RungButton(rung);
        const QuestionAward& award = game_.data.awardForQuestion[static_cast<std::size_t>(rung - 1)];
        // The top row's money caption belongs to the screen.
        if (rung < kRungs)
            button.Find("Money")->Get<engine::Text>()->SetText("$" + Utils::NumToString(award.money));
        button.Find("Coin")->Get<engine::Text>()->SetText(Utils::NumToString(GetCoin(award.baseCoin)));
    }
}

void Ladder::GoListQuestionScreen() {
    // Reopens the guard for this visit. It has to happen before AutoNextQuestion starts, which
    // gives up when the flag is set.
    questButtonClicked = false;
    Music::Play(Music::Type::ListQuest);
    listQuestionScreen->SetActive(true);
    game_.mainScreen->SetActive(false);
    quitCoinText->SetText(std::to_string(CoinsReached()));
    // Every rung back to its resting look, the top one included: its pulse from a game that reached
    // rung 15 must not run on into the next game.
    for (int rung = 1; rung <= kRungs; ++rung) {
        engine::Node& button = *RungButton(rung);
        auto* image = button.Get<engine::Image>();
        // The pulse loops without end, so it is stopped before the sprite is changed.
        Tween::Kill(image);
        image->SetSprite(game_.data.normalLevelButtonSprite);
        SetInteractable(button, false);
        button.Get<QuestionButton>()->SetEnabled(true);
        // Drops the Enter and Space binding left on the rung that was current last time.
        button.Get<engine::Button>()->keys.clear();
    }
    // The clamp keeps a question number past the top, such as 16, on rung 15.
    engine::Node& current = *RungButton(std::clamp(game_.currentQuestion, 1, kRungs));
    SetInteractable(current, true);
    // Enter or Space presses the glowing rung.
    engine::BindKeys(*current.Get<engine::Button>(), {"return", "space"});
    AnimateQuestionButton(current);
    // Runs after the reset loop, which switched every look on. At question 4 it switches off rungs
    // 1 to 3; the second bound keeps rung 15 out.
    for (int rung = 1; rung < game_.currentQuestion && rung < kRungs; ++rung) {
        RungButton(rung)->Get<QuestionButton>()->SetEnabled(false);
    }
    if (game_.data.autoLoadNextQuestion) game_.StartTask(AutoNextQuestion());
}

engine::Task Ladder::AnimateListQuestionScreen() {
    std::vector<engine::Node*> buttons;
    for (auto& row : listQuestionTr->children()) buttons.push_back(FirstChild(row.get()));
    // Hidden together first, since otherwise the later rungs would stand in full view until their
    // turn. The top rung is in another container and takes no part. With fourteen rows the last
    // fade begins after 13 × 0.05 = 0.65 s.
    for (engine::Node* button : buttons) button->SetActive(false);
    for (engine::Node* button : buttons) {
        button->SetActive(true);
        button->Get<FadeCanvasGroup>()->Fade(0, 1, 0.3f);
        co_await engine::Wait(0.05);
    }
}

// The rung lights up, then breathes between full and 0.7 alpha until the ladder is shown again.
void Ladder::AnimateQuestionButton(engine::Node& tr) {
    auto& image = *tr.Get<engine::Image>();
    image.SetSprite(game_.data.currentLevelButtonSprite);
    Tween::Color(image, Color::White(), 0.5).SetEase(engine::Ease::Linear);
    // The delay equals the length of the tween above, so the pulse takes over the colour when the
    // lighting up is done.
    Tween::Color(image, Color::White(0.7f), 0.5)
        .SetEase(engine::Ease::Linear)
        .Loops(engine::TweenRef::kInfinite, true)
        .Delay(0.5);
}

void Ladder::OnQuestionButtonClick() {
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    if (questButtonClicked) return;
    // Set before the task starts, so that a second press or the automatic advance cannot start
    // another HandOver.
    questButtonClicked = true;
    game_.StartTask(HandOver());
}

// While the leave dialog is up the ladder waits: the player comes back to it, not to a question.
engine::Task Ladder::AutoNextQuestion() {
    auto held = [this] { return game_.HeldByDialog(); };
    co_await engine::Wait(1.8);
    co_await engine::WaitWhile(held);
    // Checked after both waits, because the player may have pressed the rung during either of
    // them.
    if (questButtonClicked) co_return;
    questButtonClicked = true;
    game_.StartTask(HandOver());
}

engine::Task Ladder::HandOver() {
    auto held = [this] { return game_.HeldByDialog(); };
    co_await engine::Wait(0.5);
    // Checked after the half second, so a dialog opened in that time still holds the question
    // back.
    co_await engine::WaitWhile(held);
    game_.GoMainScreen();
}

// Appends the name of whatever is absent and carries on, so one call reports the full list.
void Ladder::MissingWidgets(std::vector<std::string>& missing) const {
    auto need = [&](const void* widget, const std::string& name) {
        if (widget == nullptr) missing.push_back(name);
    };
    need(listQuestionScreen, "listQuestionScreen");
    need(listQuestionTr, "listQuestionTr");
    need(oneMilQuestionTr, "oneMilQuestionTr");
    need(quitCoinText, "quitCoinText");
    // RungButton finds a rung by its row's position, so a surplus row could shift the rungs
    // without any null pointer to show for it.
    if (listQuestionTr != nullptr && listQuestionTr->children().size() != kRungs - 1)
        missing.push_back("listQuestionTr rows (" + std::to_string(kRungs - 1) + " wanted)");
    for (int rung = 1; rung <= kRungs; ++rung) {
        std::string name = "rung" + std::to_string(rung);
        engine::Node* button = RungButton(rung);
        need(button, name);
        // The checks below look inside the button, so a missing one is reported once and skipped.
        if (button == nullptr) continue;
        need(button->Get<engine::Image>(), name + " image");
        need(button->Get<engine::Button>(), name + " button");
        need(button->Get<QuestionButton>(), name + " look");
        auto text = [&](const char* child) {
            engine::Node* node = button->Find(child);
            need(node != nullptr ? node->Get<engine::Text>() : nullptr, name + "/" + child);
        };
        text("Coin");
        // Rung 15 is exempt: LoadListQuestion leaves its money alone and AnimateListQuestionScreen
        // does not fade it.
        if (rung < kRungs) {
            text("Money");
            need(button->Get<FadeCanvasGroup>(), name + " fade");
        }
    }
}

}  // namespace quiz
