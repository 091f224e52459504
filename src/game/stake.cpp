/*
 * Keeps the chosen stake as an index in the protected store and looks its bet up in Const::BETS.
 */
#include "game/stake.h"

#include "records/const.h"
#include "records/protected_prefs.h"

namespace quiz {
namespace {
constexpr const char* kBetIndexKey = "bet_index";
}

int Stake::GetBetIndex() {
    int index = CProtectedPrefs::GetInt(kBetIndexKey, 0);
    // Checked on every read because SetBetIndex stores its argument as given; GetCurrentBet relies
    // on this to index the table.
    return index >= 0 && index < static_cast<int>(Const::BETS.size()) ? index : 0;
}

void Stake::SetBetIndex(int index) {
    CProtectedPrefs::SetInt(kBetIndexKey, index);
}

int Stake::GetCurrentBet() {
    return Const::BETS[static_cast<std::size_t>(GetBetIndex())];
}

}  // namespace quiz
