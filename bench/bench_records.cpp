// Costs of the player records: a protected read once its cipher is derived, the first derivation for a
// key, and a wallet credit with its flush to disk, on a real profile in a temporary folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

#include "economy/currency_controller.h"
#include "records/prefs.h"
#include "records/protected_prefs.h"
#include "support/profile_harness.h"

namespace {

void ProtectedGetIntCached(benchmark::State& state) {
    support::ProfileHarness profile;
    quiz::Prefs::SetNumGames(42);
    for (auto _ : state) benchmark::DoNotOptimize(quiz::Prefs::NumGames());
}
BENCHMARK(ProtectedGetIntCached);

// What the first protected access to a key costs: MD5 of the password and 1000 PBKDF2 rounds, then the read.
void ProtectedGetIntFirstDerivation(benchmark::State& state) {
    support::ProfileHarness profile;
    quiz::Prefs::SetNumGames(42);
    for (auto _ : state) {
        state.PauseTiming();
        quiz::CProtectedPrefs::ResetCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(quiz::Prefs::NumGames());
    }
}
BENCHMARK(ProtectedGetIntFirstDerivation);

void WalletCreditWithFlush(benchmark::State& state) {
    support::ProfileHarness profile;
    profile.log->lines.reserve(1 << 20);
    for (auto _ : state) {
        quiz::CurrencyController::CreditBalance(0, 1);
        if (profile.log->lines.size() > 100000) profile.log->lines.clear();
    }
}
BENCHMARK(WalletCreditWithFlush)->UseRealTime();

// What a write costs the frame while another program holds the profile's lock: the store waits for the
// lock a few milliseconds once per retry and keeps the change in memory meanwhile, so a write stays
// cheap instead of waiting seconds for the lock.
void WriteWhileAnotherProgramHoldsTheLock(benchmark::State& state) {
    support::ProfileHarness profile;
    platform::PrefsStore().SetInt("warm", 1);
    sqlite3* other = nullptr;
    sqlite3_open(profile.file().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    int i = 0;
    double longest = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        platform::PrefsStore().SetInt("k" + std::to_string(i % 64), i);
        quiz::Prefs::AddNumGames(1);
        platform::PrefsStore().Poll();
        longest = std::max(
            longest,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++i;
    }
    // The worst single frame's wait, and what waits for the lock at the end.
    state.counters["longest_ms"] = longest;
    state.counters["waiting"] = static_cast<double>(platform::PrefsStore().Health().waiting);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(WriteWhileAnotherProgramHoldsTheLock)->UseRealTime()->Iterations(20000);

}  // namespace
