#pragma once
// The prize ladder between two questions: fifteen rungs with their money and coins, the passed ones
// tinted, the one about to be played pulsing and the button that starts it, and the coins the player
// keeps by leaving now. Also the coin formula that ties a rung to the stake of the game. A part of the
// play screen's controller.
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/widgets.h"
#include "game/question_award.h"

namespace quiz {

class GameController;

class Ladder {
  public:
    explicit Ladder(GameController& game) : game_(game) {}
    Ladder(const Ladder&) = delete;
    Ladder& operator=(const Ladder&) = delete;

    // --- widgets (set by the screen's builder) ---
    engine::Node* listQuestionScreen = nullptr;
    // Rows 14 … 1 in container order; each row's first child is its rung button.
    engine::Node* listQuestionTr = nullptr;
    // The top row, rung 15; its first child is the rung button.
    engine::Node* oneMilQuestionTr = nullptr;
    engine::Text* quitCoinText = nullptr;

    // --- state ---
    // The ladder has been left (by a click or by itself): guards against starting the question twice.
    bool questButtonClicked = false;

    // Coins of a rung for the current stake: baseCoin × stake / 5, a game without a stake counting 50.
    static int GetCoin(int baseCoin);
    // The award of the last rung answered right; empty while the first question is open.
    QuestionAward GetQuestionAward() const;
    // The coins the player keeps when the game ends now.
    int CoinsReached() const { return GetCoin(GetQuestionAward().baseCoin); }

    // Writes every rung's money and coins, once per game.
    void LoadListQuestion();
    // Shows the ladder for the current rung.
    void GoListQuestionScreen();
    // Fades the rows in one after another, at the start of a game.
    engine::Task AnimateListQuestionScreen();
    void AnimateQuestionButton(engine::Node& tr);
    void OnQuestionButtonClick();
    // Leaves the ladder by itself when the player does not.
    engine::Task AutoNextQuestion();
    bool showing() const { return listQuestionScreen->activeSelf(); }

    // The rung button of rung 1–15.
    engine::Node* RungButton(int rung) const;
    void MissingWidgets(std::vector<std::string>& missing) const;

  private:
    // The question screen opens half a second after the ladder is left, once no dialog holds the game.
    engine::Task HandOver();

    GameController& game_;
};

}  // namespace quiz
