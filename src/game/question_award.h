#pragma once
namespace quiz {

// One rung of the prize ladder. The money is for show only; the coins paid are GetCoin(baseCoin) of
// the ladder (ladder.h), which scales the rung's weight by the stake of the game.
struct QuestionAward {
    int money = 0;
    int baseCoin = 0;
    friend constexpr bool operator==(QuestionAward, QuestionAward) = default;
};

}  // namespace quiz
