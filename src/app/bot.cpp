#include "app/bot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <vector>

#include "economy/currency_controller.h"
#include "game/continue_dialog.h"
#include "game/game_controller.h"
#include "platform/log.h"
#include "records/prefs.h"
#include "ui/dialog_controller.h"
#include "ui/scene_index.h"

namespace app {
namespace {

bool Shown(const quiz::Dialog& dialog) {
    return dialog.animator != nullptr && dialog.animator->state() == quiz::DialogAnimator::State::Shown;
}

bool Pressable(const engine::Node* node) {
    if (node == nullptr || !node->activeInHierarchy()) return false;
    auto* button = node->Get<engine::Button>();
    return button != nullptr && button->IsInteractableNow();
}

// Long enough for any honest wait of the game (a whole countdown and its offer), far shorter than a hang.
constexpr double kStuckSeconds = 120;

}  // namespace

std::string BotResult::Line() const {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "games=%d wins=%d questions=%d coins=%d rubies=%d simulated_s=%.1f wall_s=%.3f", games,
                  wins, questions, coins, rubies, simulatedSeconds, wallSeconds);
    return buffer;
}

Bot::Bot(HeadlessDriver& driver, std::uint64_t seed) : driver_(driver), random_(seed) {}

bool Bot::Click(const std::string& path) {
    std::string error;
    if (driver_.Click(path, error)) return true;
    platform::LogError("bot: " + error);
    return false;
}

bool Bot::Act(int& gamesLeft) {
    auto* game = quiz::GameController::instance;
    auto* dialogs = quiz::DialogController::instance;
    if (game == nullptr || dialogs == nullptr) return false;
    auto& engine = driver_.engine();

    if (quiz::Dialog* dialog = dialogs->current()) {
        if (!Shown(*dialog)) return false;  // still opening or closing
        switch (dialog->dialogType) {
            case quiz::DialogType::EndGame:
                if (!resultSeen_) {
                    resultSeen_ = true;
                    ++result_.games;
                    if (game->currentQuestion > 15) ++result_.wins;
                    if (--gamesLeft <= 0) return false;
                }
                resultSeen_ = false;
                return Click("replayButton");
            case quiz::DialogType::Continue:
                if (quiz::CurrencyController::GetBalance(1) >= quiz::ContinueDialog::CONTINUE_RUBY)
                    return Click("yesButton");
                return Click("closeButton");
            default:
                return Click("closeButton");
        }
    }

    if (game->ladder.showing()) {
        answerAt_ = -1;
        if (game->ladder.questButtonClicked) return false;
        engine::Node* rung = game->ladder.RungButton(game->currentQuestion);
        return Pressable(rung) && Click(rung->name());
    }

    if (!game->mainScreen->activeSelf() || !game->interactable || game->isAnswerSelected) {
        answerAt_ = -1;
        return false;
    }
    if (answerAt_ < 0) {
        answerAt_ = engine.time() + std::uniform_real_distribution<double>(0.2, 1.5)(random_);
        return false;
    }
    if (engine.time() + 1e-9 < answerAt_) return false;
    answerAt_ = -1;

    int right = game->question.correctAnswer - 1;
    std::vector<int> wrong;
    for (int i = 0; i < 4; ++i) {
        if (i != right && Pressable(game->answerButtons[static_cast<std::size_t>(i)])) wrong.push_back(i);
    }
    bool answerRight =
        wrong.empty() || std::bernoulli_distribution(RightChance(game->currentQuestion))(random_);
    int choice =
        answerRight ? right : wrong[std::uniform_int_distribution<std::size_t>(0, wrong.size() - 1)(random_)];
    return Click("answerButtons" + std::to_string(choice));
}

bool Bot::Play(int games) {
    int gamesLeft = games;
    auto& engine = driver_.engine();
    int shownBefore = quiz::Prefs::NumQuestions();
    double lastProgress = engine.time();
    while (gamesLeft > 0) {
        if (Act(gamesLeft)) {
            lastProgress = engine.time();
            continue;
        }
        if (gamesLeft <= 0) break;
        // Nothing to press: straight on to the next thing that is due, or to the end of the bot's thought.
        double next = engine.NextEventTime();
        if (answerAt_ >= 0) next = std::min(next, answerAt_);
        double step = next - engine.time();
        driver_.Advance(step > 1e-9 ? std::min(step, engine::Engine::kMaxFrameSeconds) : 1.0 / 60);
        if (engine.time() - lastProgress > kStuckSeconds || engine.quitRequested()) {
            platform::LogError("bot: nothing happened for " + std::to_string(kStuckSeconds) +
                               " s of game time");
            result_.questions += quiz::Prefs::NumQuestions() - shownBefore;
            return false;
        }
    }
    result_.questions += quiz::Prefs::NumQuestions() - shownBefore;
    result_.coins = quiz::CurrencyController::GetBalance(0);
    result_.rubies = quiz::CurrencyController::GetBalance(1);
    result_.simulatedSeconds = engine.time();
    return true;
}

int RunBot(HeadlessDriver& driver, int games, std::uint64_t seed, std::ostream& out) {
    auto started = std::chrono::steady_clock::now();
    // Straight to the play screen, as the stake dialog opens it for a game without a stake.
    if (quiz::GameController::instance == nullptr) {
        driver.engine().scenes().Load(quiz::PLAY_SCENE);
        driver.Frame();
    }
    Bot bot(driver, seed);
    bool ok = bot.Play(games);
    BotResult result = bot.result();
    result.coins = quiz::CurrencyController::GetBalance(0);
    result.rubies = quiz::CurrencyController::GetBalance(1);
    result.simulatedSeconds = driver.engine().time();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << result.Line() << std::endl;
    return ok ? 0 : 1;
}

}  // namespace app
