#pragma once
// The wallet: coins (currency 0) and rubies (currency 1), each a 32-bit balance in the protected store,
// enciphered, never cached. Every change is flushed to disk at once, and every coin balance written is
// reported to the richest-players board. Balances saturate at the 32-bit limits instead of overflowing.
#include <array>
#include <functional>
#include <string_view>

#include "engine/event.h"

namespace quiz {

class CurrencyController {
  public:
    static constexpr std::array<std::string_view, 2> CURRENCY = {"coin", "ruby"};
    static constexpr std::array<int, 2> DEFAULT_CURRENCY = {500, 10};

    // The stored balance, or the starting balance while none is stored (reading writes nothing).
    static int GetBalance(int index);
    // Stores and flushes; for coins also reports the value to TOP_RICHEST. Raises nothing.
    static void SetBalance(int index, int value);
    // Adds, then raises onBalanceChanged, then onBallanceIncreased(value).
    static void CreditBalance(int index, int value);
    // Subtracts and raises onBalanceChanged when the balance covers `value`; otherwise changes nothing
    // and returns false.
    static bool DebitBalance(int index, int value);
    // A purchase: when the balance covers `value` and `available` says the goods can still be had, stores
    // the goods (`deliver`) and debits `value` in one transaction of the store, so that a stop between the
    // two leaves neither; then raises onBalanceChanged. Otherwise changes nothing and returns false. Both
    // functions follow Atomically's rules: they only read and write the store, and they may run again when
    // the disk took the change late (`deliver` must then write the same values).
    static bool Purchase(int index, int value, std::function<bool()> available,
                         std::function<void()> deliver);
    // Pays `fromValue` of currency `from` for `toValue` of currency `to` in one transaction: both happen
    // or neither does. False, and nothing changes, when the balance of `from` does not cover it. Raises
    // onBalanceChanged, then onBallanceIncreased(toValue).
    static bool ExchangeBalance(int from, int fromValue, int to, int toValue);

    // After every credit and every successful debit, of either currency.
    static engine::Event<>& onBalanceChanged();
    // After onBalanceChanged, by credits only, with the amount credited.
    static engine::Event<int>& onBallanceIncreased();
};

}  // namespace quiz
