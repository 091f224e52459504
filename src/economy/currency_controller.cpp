#include "economy/currency_controller.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/saturate.h"
#include "platform/store.h"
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

namespace {
void StoreBalance(int index, int value) {
    ScopedCipher cipher;
    CProtectedPrefs::SetInt(Key(index), value);
}

void Flushed(int index, int value) {
    {
        ScopedCipher cipher;
        CProtectedPrefs::Save();
    }
    if (index == 0) LeaderboardController::ReportScore(value, LeaderboardController::TOP_RICHEST);
}
}  // namespace

void CurrencyController::SetBalance(int index, int value) {
    if (!Valid(index)) return;
    StoreBalance(index, value);
    Flushed(index, value);
}

// The read and the write are one transaction, so that two copies of the game on one profile add up.
void CurrencyController::CreditBalance(int index, int value) {
    if (!Valid(index)) return;
    platform::Atomically(
        [index, value] { StoreBalance(index, platform::SaturatingAdd(GetBalance(index), value)); });
    Flushed(index, GetBalance(index));
    onBalanceChanged().Raise();
    onBallanceIncreased().Raise(value);
}

bool CurrencyController::DebitBalance(int index, int value) {
    if (!Valid(index)) return false;
    // The check and the write are one transaction. When the disk cannot take it at once it runs again
    // later against the stored balance: the answer given now stands then (the game was paid for).
    auto granted = std::make_shared<std::optional<bool>>();
    platform::Atomically([index, value, granted] {
        int balance = GetBalance(index);
        if (!granted->has_value()) *granted = value <= balance;
        if (**granted) StoreBalance(index, platform::SaturatingSub(balance, value));
    });
    if (!granted->value_or(false)) return false;
    Flushed(index, GetBalance(index));
    onBalanceChanged().Raise();
    return true;
}

bool CurrencyController::Purchase(int index, int value, std::function<bool()> available,
                                  std::function<void()> deliver) {
    if (!Valid(index) || value < 0) return false;
    // Decided once, as DebitBalance decides: a run again later only writes what was granted now.
    auto granted = std::make_shared<std::optional<bool>>();
    platform::Atomically(
        [index, value, granted, available = std::move(available), deliver = std::move(deliver)] {
            int balance = GetBalance(index);
            if (!granted->has_value()) *granted = value <= balance && (!available || available());
            if (!**granted) return;
            if (deliver) deliver();
            StoreBalance(index, platform::SaturatingSub(balance, value));
        });
    if (!granted->value_or(false)) return false;
    Flushed(index, GetBalance(index));
    onBalanceChanged().Raise();
    return true;
}

bool CurrencyController::ExchangeBalance(int from, int fromValue, int to, int toValue) {
    if (!Valid(from) || !Valid(to) || from == to || fromValue < 0 || toValue < 0) return false;
    auto granted = std::make_shared<std::optional<bool>>();
    platform::Atomically([from, fromValue, to, toValue, granted] {
        int balance = GetBalance(from);
        if (!granted->has_value()) *granted = fromValue <= balance;
        if (!**granted) return;
        StoreBalance(from, platform::SaturatingSub(balance, fromValue));
        StoreBalance(to, platform::SaturatingAdd(GetBalance(to), toValue));
    });
    if (!granted->value_or(false)) return false;
    Flushed(from, GetBalance(from));
    Flushed(to, GetBalance(to));
    onBalanceChanged().Raise();
    onBallanceIncreased().Raise(toValue);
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
