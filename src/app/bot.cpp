/*
 * Plays whole games from code by reading the game and dialog controllers and pressing buttons
 * through HeadlessDriver. Play calls Act over and over; after a press it asks again at once, and
 * otherwise it moves game time on to the next due event or the end of the bot's thought. Act
 * serves an open dialog first, then the ladder, then the question, and makes at most one press a
 * call, so the plan, the thinking time and the result flags must carry over between calls. RunBot
 * makes sure there is a game to play and turns the outcome into a printed line and an exit status.
 */
#include "app/bot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <vector>

#include "economy/currency_controller.h"
#include "game/ask_audience_dialog.h"
#include "game/continue_dialog.h"
#include "game/game_controller.h"
#include "platform/log.h"
#include "records/prefs.h"
#include "ui/dialog_controller.h"
#include "ui/scene_index.h"

namespace app {
namespace {

// A dialog without an animator counts as not shown, so the bot waits rather than presses.
bool Shown(const quiz::Dialog& dialog) {
    return dialog.animator != nullptr && dialog.animator->state() == quiz::DialogAnimator::State::Shown;
}

// Takes null, so that the result of Find or RungButton can be passed straight in.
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
    // The line is cut at the buffer's size rather than written past it. Lifeline uses are counted
    // but not printed.
    std::snprintf(buffer, sizeof buffer,
                  "games=%d wins=%d questions=%d coins=%d rubies=%d simulated_s=%.1f wall_s=%.3f", games,
                  wins, questions, coins, rubies, simulatedSeconds, wallSeconds);
    return buffer;
}

// One generator serves the plans, the thinking times and the answers, so an added or moved draw
// changes everything after it in a run with the same seed.
Bot::Bot(HeadlessDriver& driver, std::uint64_t seed) : driver_(driver), random_(seed) {}

// True means that an active node was found and the pointer pressed and released there, not that
// the button reacted.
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

    if (quiz::Dialog* dialog = dialogs->current()) return ActInDialog(*dialog, gamesLeft);
    // Off the result: the next one is another game's.
    resultSeen_ = false;
    // With the result gone, the next replay press is a first one again and is not taken for a
    // refusal.
    replayPressed_ = false;
    PlanLifelines();

    if (game->ladder.showing()) {
        answerAt_ = -1;
        // The rung has been pressed already; wait for the ladder to go.
        if (game->ladder.questButtonClicked) return false;
        engine::Node* rung = game->ladder.RungButton(game->currentQuestion);
        return Pressable(rung) && Click(rung->name());
    }

    if (!game->mainScreen->activeSelf() || !game->interactable || game->isAnswerSelected) {
        answerAt_ = -1;
        return false;
    }
    // The first look at an open question only sets the time of the answer: at 10.0 s a draw of 0.7
    // gives 10.7 s, and Play advances to it.
    if (answerAt_ < 0) {
        answerAt_ = engine.time() + std::uniform_real_distribution<double>(0.2, 1.5)(random_);
        return false;
    }
    // The small margin lets a step that ends a rounding error short of the time count as arrived.
    if (engine.time() + 1e-9 < answerAt_) return false;
    answerAt_ = -1;
    // A lifeline takes the place of the answer. As answerAt_ is already cleared, the bot thinks
    // anew before its next press.
    if (UseLifeline()) return true;

    // correctAnswer counts from one and the buttons from zero: answer 3 is answerButtons2.
    int right = game->question.correctAnswer - 1;
    std::vector<int> wrong;
    for (int i = 0; i < 4; ++i) {
        if (i != right && Pressable(game->answerButtons[static_cast<std::size_t>(i)])) wrong.push_back(i);
    }
    // With no wrong button left to press the answer is right without a draw. Otherwise rung 10,
    // for example, gives a chance of 0.8.
    bool answerRight =
        wrong.empty() || std::bernoulli_distribution(RightChance(game->currentQuestion))(random_);
    // A wrong pick happens only when the list has entries, so size() - 1 cannot wrap around.
    int choice =
        answerRight ? right : wrong[std::uniform_int_distribution<std::size_t>(0, wrong.size() - 1)(random_)];
    return Click("answerButtons" + std::to_string(choice));
}

bool Bot::ActInDialog(quiz::Dialog& dialog, int& gamesLeft) {
    if (!Shown(dialog)) return false;  // still opening or closing
    auto* game = quiz::GameController::instance;
    switch (dialog.dialogType) {
        case quiz::DialogType::EndGame:
            // A result is counted when first seen. After Play(1) gamesLeft falls to 0 and the
            // dialog is left up; a later Play finds resultSeen_ set and replayPressed_ clear, so
            // it presses replay without counting the game twice.
            if (!resultSeen_) {
                resultSeen_ = true;
                ++result_.games;
                // A win needs the question number to stand past 15; a result reached at 15 is not
                // one.
                if (game->currentQuestion > 15) ++result_.wins;
                if (--gamesLeft <= 0) return false;
            } else if (replayPressed_) {
                // The result is still up after its replay: the wallet could not pay for one.
                replayRefused_ = true;
                return false;
            }
            // Set before the press, so that the next call can tell a refusal. A dialog that is
            // merely closing is not mistaken for one, because Shown turns it away above.
            replayPressed_ = true;
            return Click("replayButton");
        case quiz::DialogType::Continue:
            // Currency 1 is rubies and currency 0 coins.
            if (quiz::CurrencyController::GetBalance(1) >= quiz::ContinueDialog::CONTINUE_RUBY)
                return Click("yesButton");
            return Click("closeButton");
        case quiz::DialogType::AskAudience:
            // The vote is read once it is on the chart.
            if (!static_cast<quiz::AskAudienceDialog&>(dialog).hasResult) return false;
            return Click("AskAudience/Panel/okButton");
        case quiz::DialogType::ChooseExpert: {
            // Counts expertItem0, expertItem1 and so on up to the first missing name, so the
            // numbering must have no gaps.
            int experts = 0;
            while (driver_.Find("expertItem" + std::to_string(experts)) != nullptr) ++experts;
            if (experts == 0) return Click("ChooseExpert/Panel/closeButton");
            int pick = std::uniform_int_distribution<int>(0, experts - 1)(random_);
            return Click("expertItem" + std::to_string(pick));
        }
        case quiz::DialogType::ExpertAnswer:
            return Click("ExpertAnswer/Panel/okButton");
        default:
            return Click("closeButton");
    }
}

// Act calls this on each pass outside a dialog; the comparison with the games counter keeps a plan
// from being drawn again within a game.
void Bot::PlanLifelines() {
    int gameNumber = quiz::Prefs::NumGames();
    if (gameNumber == plannedGame_) return;
    plannedGame_ = gameNumber;
    // Mostly early rungs, which most games reach.
    for (int& rung : plan_) {
        bool use = std::bernoulli_distribution(0.5)(random_);
        rung = use ? std::uniform_int_distribution<int>(1, 10)(random_) : 0;
    }
}

bool Bot::UseLifeline() {
    auto* game = quiz::GameController::instance;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        // A lifeline planned for rung 4 is skipped on rung 3 and stays due from 4 on until its
        // button can be pressed.
        if (plan_[i] == 0 || plan_[i] > game->currentQuestion) continue;
        // Fifty-fifty waits for a question with four answers.
        if (!Pressable(driver_.Find(kLifelines[i]))) continue;
        // Cleared before the press, so a failed press is not tried again; Act then goes on to
        // answer the question.
        plan_[i] = 0;
        if (!Click(kLifelines[i])) return false;
        ++result_.lifelines[i];
        return true;
    }
    return false;
}

bool Bot::Play(int games) {
    int gamesLeft = games;
    auto& engine = driver_.engine();
    // The counter runs on from game to game, so the difference is what this call adds: 40 before
    // and 55 after make 15.
    int shownBefore = quiz::Prefs::NumQuestions();
    double lastProgress = engine.time();
    while (gamesLeft > 0) {
        // No time step is needed after a press, as Click has run two frames itself.
        if (Act(gamesLeft)) {
            lastProgress = engine.time();
            continue;
        }
        if (gamesLeft <= 0) break;
        if (replayRefused_) {
            platform::LogError("bot: the replay was refused (coins " +
                               std::to_string(quiz::CurrencyController::GetBalance(0)) + ")");
            result_.questions += quiz::Prefs::NumQuestions() - shownBefore;
            return false;
        }
        // Nothing to press: straight on to the next thing that is due, or to the end of the bot's thought.
        double next = engine.NextEventTime();
        // Without this limit a far event would carry the game past the moment the bot meant to
        // answer.
        if (answerAt_ >= 0) next = std::min(next, answerAt_);
        double step = next - engine.time();
        // The cap brings the bot back to look at the game after at most one longest frame. When
        // nothing lies ahead, an ordinary frame keeps time moving.
        driver_.Advance(step > 1e-9 ? std::min(step, engine::Engine::kMaxFrameSeconds) : 1.0 / 60);
        // The limit is measured in game time since the last press, and a quit request ends the run
        // the same way.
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
    // Play fills these in only when it succeeds; reading them here gives a stuck run true figures
    // as well.
    result.coins = quiz::CurrencyController::GetBalance(0);
    result.rubies = quiz::CurrencyController::GetBalance(1);
    result.simulatedSeconds = driver.engine().time();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << result.Line() << std::endl;
    return ok ? 0 : 1;
}

}  // namespace app
