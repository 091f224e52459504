// One whole game played by the bot on the real app: the shipped questions and screen data, a real
// profile in a temporary folder, simulated time. Each iteration plays one game from the ladder to its
// result (and replays from the result of the one before).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/app.h"
#include "app/bot.h"
#include "app/headless.h"
#include "game/game_controller.h"
#include "support/profile_harness.h"
#include "ui/scene_index.h"

namespace {

void WholeBotGame(benchmark::State& state) {
    support::TempDir profile;
    app::Options options;
    options.headless = true;
    options.profileDir = profile.path().string();
    options.dataDir = QL_TEST_DATA_DIR;
    options.seed = 11;
    app::App game(options);
    app::HeadlessDriver driver(game.engine(), nullptr);
    driver.Frame();
    game.engine().scenes().Load(quiz::PLAY_SCENE);
    driver.Frame();
    app::Bot bot(driver, 11);
    for (auto _ : state) {
        if (!bot.Play(1)) state.SkipWithError("the game got stuck");
    }
    const auto& result = bot.result();
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(result.games), benchmark::Counter::kIsRate);
    state.counters["questions_per_game"] = static_cast<double>(result.questions) / std::max(1, result.games);
    state.counters["simulated_s_per_game"] = game.engine().time() / std::max(1, result.games);
}
BENCHMARK(WholeBotGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
