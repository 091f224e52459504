// Opening the review screen on the real app with the shipped questions: an empty list, and a full one
// (every entry resolved to its question, the first twenty rows made). Each iteration loads the screen and
// runs its first frames.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "app/headless.h"
#include "records/prefs.h"
#include "review/review_controller.h"
#include "review/review_list.h"
#include "support/profile_harness.h"
#include "ui/scene_index.h"

namespace {

void OpenReviewScreen(benchmark::State& state) {
    support::TempDir profile;
    app::Options options;
    options.headless = true;
    options.profileDir = profile.path().string();
    options.dataDir = QL_TEST_DATA_DIR;
    options.language = "English";
    options.seed = 5;
    app::App game(options);
    app::HeadlessDriver driver(game.engine(), nullptr);
    driver.Frame();
    quiz::ReviewList list = quiz::ReviewList::Load(quiz::Prefs::LanguageIndex());
    for (int i = 0; i < state.range(0); ++i) list.Record({1 + i % 15, i / 15, 1 + i % 4});
    for (auto _ : state) {
        game.engine().scenes().Load(quiz::REVIEW_SCENE);
        driver.Frame();
        driver.Frame();
    }
    auto* review = quiz::ReviewController::instance;
    state.counters["entries"] = review != nullptr ? static_cast<double>(review->listQuestions.size()) : -1;
    state.counters["rows"] = review != nullptr ? static_cast<double>(review->rows().size()) : -1;
}
BENCHMARK(OpenReviewScreen)->Arg(0)->Arg(quiz::ReviewList::kMaxEntries)->Unit(benchmark::kMillisecond);

}  // namespace
