// Costs of the player records: a protected read once its cipher is derived, the first derivation for a
// key, and a wallet credit with its flush to disk, on a real profile in a temporary folder.
#include <benchmark/benchmark.h>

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

}  // namespace
