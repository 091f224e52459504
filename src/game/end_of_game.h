#pragma once
// How a game ends: the continue offer after a wrong answer or a time-out and what paying for it does,
// the correct answer shown when the player gives up, the coins of the rung reached paid into the wallet,
// the result dialog, and leaving a running game. A part of the play screen's controller.
#include "game/question_award.h"

namespace quiz {

class GameController;

class EndOfGame {
  public:
    explicit EndOfGame(GameController& game) : game_(game) {}
    EndOfGame(const EndOfGame&) = delete;
    EndOfGame& operator=(const EndOfGame&) = delete;

    // The coins of a game that ended (won, lost or left) go into the wallet and the won-coins total.
    static void PayOut(int coins);

    // The game has ended (won, lost or left) and been paid: nothing may pay it or leave it again until
    // the next game starts.
    bool over() const { return over_; }
    // A new game starts.
    void Reset() { over_ = false; }

    // Opens the continue offer a second from now; `timeUp` tells why it is made.
    void ShowContinueDialog(bool timeUp);
    // The offer was paid for: the same question goes on.
    void ContinueGame();
    // The player gave up: the correct answer, then the result.
    void EndGame();
    // The correct answer flashes; half a second after it the coins are paid and the result shows.
    void ShowSolutionAnswer();
    // The fifteenth question was answered right.
    void WinGame();
    // Pays the coins of the last rung answered right and shows the result.
    void PayAndShowEndGame();

    // Asks whether to leave, with the coins the player would keep.
    void ConfirmExit();
    // The player confirmed leaving: the game's tasks stop, experience and statistics are counted, and
    // `delay` seconds later the home screen loads; the caller pays the coins. False, doing nothing, when
    // the game is already over.
    bool LeaveGameClick(float delay);
    // The window is being closed: a game under way ends as leaving ends it, the coins reached paid.
    void QuitGame();
    void UpdateStatisticBeforeLeaveGame();

  private:
    // Ends a game under way by leaving it; false when it is over already.
    bool Leave();

    GameController& game_;
    bool over_ = false;
    // Why the continue offer was made: the time ran out (true) or a wrong answer was chosen (false).
    bool offerAfterTimeUp_ = false;
};

}  // namespace quiz
