/*
 * Presents the result of a finished game and leads to a new one or to the home screen. Show takes
 * the question number and the award from the live GameController, fills the widgets, picks the
 * sound, and also adds experience and updates the statistics, so each call counts as one more
 * finished game. Replay debits a stake and starts the next game from a timer, while the home
 * button sets gotoHome, which Close turns into a scene change.
 */
#include "game/end_game_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "economy/bet_utils.h"
#include "economy/currency_controller.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "game/game_controller.h"
#include "platform/random.h"
#include "questions/utils.h"
#include "records/const.h"
#include "records/user_level.h"
#include "ui/audio.h"
#include "ui/backgrounds.h"
#include "ui/c_utils.h"
#include "ui/dialog_state.h"
#include "ui/phrases.h"
#include "ui/timer.h"
#include "ui/toast.h"

namespace quiz {

void EndGameDialog::Start() {
    Dialog::Start();
    BindButton("replayButton", [this] { OnReplayClick(); });
    BindButton("homeButton", [this] { OnHomeClick(); });
}

void EndGameDialog::Show() {
    Dialog::Show();
    gotoHome = false;
    GameController* game = GameController::instance;
    // Without a game there is no result: the widgets keep their contents and no experience is
    // added.
    if (game == nullptr) return;
    int q = game->currentQuestion;
    QuestionAward award = game->ladder.GetQuestionAward();
    int coins = Ladder::GetCoin(award.baseCoin);
    if (moneyText != nullptr) moneyText->SetText("$" + Utils::NumToString(award.money));
    if (coinText != nullptr) coinText->SetText(Utils::NumToString(coins));
    UserLevel::AddXP(q);

    int bet = BetUtils::GetCurrentBet();
    // Only coins above the bet count as a win. With a bet of 100 and 100 coins, question 6 gives
    // "GameOver" and question 1 gives "OhNo".
    if (title != nullptr) title->SetPhrase(coins > bet ? "Congratulation" : q < 2 ? "OhNo" : "GameOver");
    // These pairs switch at fixed questions: 1 shows noCorrect and 2 shows hasCorrect; 15 still
    // shows the normal content and 16 the victory.
    if (hasCorrect != nullptr) hasCorrect->SetActive(q > 1);
    if (noCorrect != nullptr) noCorrect->SetActive(q < 2);
    if (victoryContent != nullptr) victoryContent->SetActive(q > 15);
    if (normalContent != nullptr) normalContent->SetActive(q < 16);
    if (overlay != nullptr) overlay->SetColor(q > 15 ? victoryOverlayColor : normalOverlayColor);

    // Victory is tested first, since such a game may also have coins above the bet and would
    // otherwise get the plain win sound and no confetti.
    if (q > 15) {
        CreateEndParticle();
        Sound::Play(Sound::Others::Victory, 1);
    } else if (coins > bet) {
        Sound::Play(Sound::Others::Win, 1);
    } else if (q < 2) {
        Sound::Play(Sound::Others::FailQuestion1, 1);
    } else {
        Sound::Play(Sound::Others::GameOver, 1);
    }

    // The balance already holds this game's coins.
    int stake = Const::BETS[static_cast<std::size_t>(BetUtils::GetBetIndex())];
    // The stake is shown only if the balance can pay it again; a stake of 0 is hidden as well.
    bool staked = stake >= 1 && CurrencyController::GetBalance(0) >= stake;
    if (betText != nullptr) betText->SetText(staked ? std::to_string(stake) : std::string());
    if (coinIcon != nullptr) coinIcon->SetActive(staked);

    game->endOfGame.UpdateStatisticBeforeLeaveGame();
}

void EndGameDialog::OnReplayClick() {
    if (!IsOpen(*this)) return;
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    int index = BetUtils::GetBetIndex();
    int balance = CurrencyController::GetBalance(0);
    // If the last stake were 500, the lowest 100 and the balance 300, the first two tests would
    // fail and the game would be played for 100. With a balance of 50 only the message appears and
    // the dialog stays open.
    if (balance >= Const::BETS[static_cast<std::size_t>(index)]) {
        PlayNewGame(index);
    } else if (balance < Const::BETS[0]) {
        if (Toast::instance != nullptr) Toast::instance->ShowMessage(Translate("NotEnoughCoin"), 2);
    } else {
        // The last stake is out of reach: play for the lowest one, and remember that choice.
        PlayNewGame(0);
        BetUtils::SetBetIndex(0);
    }
}

// Callers check first that the balance covers this stake. The coins are taken at once, a second
// before the new game starts.
void EndGameDialog::PlayNewGame(int betIndex) {
    Music::Stop();
    CurrencyController::DebitBalance(0, Const::BETS[static_cast<std::size_t>(betIndex)]);
    // Scheduled on the dialog, which outlives its close: the screen is not reloaded.
    Timer::Schedule(this, 1.0, [] {
        // Both instances are looked up when the timer fires, not when it is set, as either may be
        // gone by then.
        if (GameController::instance != nullptr) GameController::instance->StartNewGame();
        if (BackgroundChanger::instance != nullptr) BackgroundChanger::instance->UpdateBackground();
    });
    Close();
}

void EndGameDialog::OnHomeClick() {
    if (!IsOpen(*this)) return;
    Music::Stop();
    Sound::PlayButton(Sound::Button::Default, 0.5f);
    // Has to be set before Close, which reads it.
    gotoHome = true;
    Close();
}

void EndGameDialog::Close() {
    Dialog::Close();
    // Show resets the flag, so closing for a replay stays on this screen.
    if (gotoHome) CUtils::LoadScene(HOME_SCENE, false);
}

// Confetti over the result: gold, amber, green and white strips falling from above the screen.
void EndGameDialog::CreateEndParticle() {
    engine::Node& parent = effectParent != nullptr ? *effectParent : node();
    // An effect still falling from an earlier result is removed, so that two never overlap.
    if (engine::Node* old = parent.Find("endParticle")) old->Destroy();
    engine::Node& effect = parent.AddChild("endParticle");
    effect.Stretch();
    effect.SetSiblingIndex(0);  // behind the panel, so the result stays readable
    static constexpr std::array<std::uint32_t, 5> kColors = {0xF5C542, 0xF39C12, 0x2ECC71, 0xFFFFFF,
                                                             0xB48CFF};
    auto& random = platform::Rng();
    double longest = 0;
    for (int i = 0; i < 36; ++i) {
        engine::Node& piece = effect.AddChild("piece");
        piece.SetAnchor({0, 0});
        // The integer Range leaves out its upper bound, as the colour index below also relies on:
        // this draws 0 or 1, so about half the strips are wide.
        bool wide = random.Range(0, 2) == 0;
        piece.SetSize(wide ? engine::Vec2{34, 16} : engine::Vec2{16, 34});
        piece.SetPosition({random.Range(20.0f, 1060.0f), random.Range(-420.0f, -40.0f)});
        auto& image = piece.Add<engine::Image>(
            "white",
            engine::Color::Hex(
                kColors[static_cast<std::size_t>(random.Range(0, static_cast<int>(kColors.size())))]));
        // The strips must not catch presses meant for the buttons.
        image.raycastTarget = false;
        double fall = random.Range(2.4f, 3.6f);
        double delay = random.Range(0.0f, 0.8f);
        // The effect has to outlast its slowest strip: a fall of 3.0 s after a delay of 0.5 s
        // needs 3.5 s.
        longest = std::max(longest, fall + delay);
        engine::Tween::MoveLocal(piece, {piece.localX() + random.Range(-160.0f, 160.0f), 2000.0f}, fall)
            .SetEase(engine::Ease::Linear)
            .Delay(delay);
    }
    // A later result may have destroyed this effect already, which would leave the captured
    // reference dangling; the weak handle is checked before it is used.
    Timer::Schedule(this, longest, [&effect, alive = effect.Weak()] {
        if (!alive.expired()) effect.Destroy();
    });
}

}  // namespace quiz
