#include "economy/currency_controller.h"

#include <string>

#include "platform/log.h"
#include "platform/saturate.h"
#include "records/leaderboard_controller.h"
#include "records/protected_prefs.h"

namespace quiz {
namespace {

// The wallet has exactly two currencies; another index is a caller's fault, refused and logged.
bool Valid(int index) {
    if (index == 0 || index == 1) return true;
    platform::LogError("wallet: no currency " + std::to_string(index));
    return false;
}

std::string_view Key(int index) {
    return CurrencyController::CURRENCY[static_cast<std::size_t>(index)];
}

}  // namespace

int CurrencyController::GetBalance(int index) {
    if (!Valid(index)) return 0;
    ScopedCipher cipher;
    return CProtectedPrefs::GetInt(Key(index), DEFAULT_CURRENCY[static_cast<std::size_t>(index)]);
}

void CurrencyController::SetBalance(int index, int value) {
    if (!Valid(index)) return;
    {
        ScopedCipher cipher;
        CProtectedPrefs::SetInt(Key(index), value);
        CProtectedPrefs::Save();
    }
    if (index == 0) LeaderboardController::ReportScore(value, LeaderboardController::TOP_RICHEST);
}

void CurrencyController::CreditBalance(int index, int value) {
    if (!Valid(index)) return;
    SetBalance(index, platform::SaturatingAdd(GetBalance(index), value));
    onBalanceChanged().Raise();
    onBallanceIncreased().Raise(value);
}

bool CurrencyController::DebitBalance(int index, int value) {
    if (!Valid(index)) return false;
    int balance = GetBalance(index);
    if (value > balance) return false;
    SetBalance(index, platform::SaturatingSub(balance, value));
    onBalanceChanged().Raise();
    return true;
}

engine::Event<>& CurrencyController::onBalanceChanged() {
    static engine::Event<> event;
    return event;
}

engine::Event<int>& CurrencyController::onBallanceIncreased() {
    static engine::Event<int> event;
    return event;
}

}  // namespace quiz
