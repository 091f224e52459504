#pragma once
// The stake of the last game started, and the text helper of the stake dialog. The stake is the index
// into Const::BETS kept under "bet_index" in the protected store with its cipher off, as the play screen
// reads it.
#include <string>
#include <string_view>

namespace quiz {

class BetUtils {
  public:
    static void SetBetIndex(int index);
    // The stored index; 0 when none is stored or when it lies outside Const::BETS (a damaged profile
    // then plays without a stake rather than reading past the table).
    static int GetBetIndex();
    // Const::BETS[GetBetIndex()].
    static int GetCurrentBet();

    // Upper-cases the first character and every character right after a space (code 32) when it is a
    // lower-case letter; nothing else changes. UTF-8, letters of the Latin, Greek and Cyrillic scripts.
    static std::string UppercaseWords(std::string_view text);
    // Lower-cases every letter of those scripts.
    static std::string ToLower(std::string_view text);
};

}  // namespace quiz
