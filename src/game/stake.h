#pragma once
// The stake of the game: the index into Const::BETS stored under "bet_index" in the protected store,
// read and written with its cipher off. Until the stake dialog brings its own helpers, the play screen
// reads it here; an index outside the table counts as 0, the game without a stake.
namespace quiz {

class Stake {
  public:
    static int GetBetIndex();
    static void SetBetIndex(int index);
    // Const::BETS[GetBetIndex()].
    static int GetCurrentBet();
};

}  // namespace quiz
