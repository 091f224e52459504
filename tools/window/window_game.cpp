// Plays whole games in the game's real window, the way a player clicks through them (home → stake →
// ladder → questions → result → home), and reports the resident memory at each step and its peak over
// the run. The window is the game's own: same renderer, caches and frame loop as `quizladder`.
//   window_game --profile DIR [--games N] [--speed X] [--data DIR] [--lang NAME] [--seed N] [--detail]
// Prints one line: "home_mib=… stake_mib=… ladder_mib=… question_mib=… result_mib=… home_again_mib=…
// peak_mib=… games=N". Needs a display (Xvfb is enough).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "app/app.h"
#include "app/headless.h"
#include "game/game_controller.h"
#include "services/admob_controller.h"
#include "ui/dialog_controller.h"

namespace {

// VmRSS or VmHWM of this process in MiB.
double StatusMib(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

bool Shown(const quiz::Dialog& dialog) {
    return dialog.animator != nullptr && dialog.animator->state() == quiz::DialogAnimator::State::Shown;
}

bool Pressable(const engine::Node* node) {
    if (node == nullptr || !node->activeInHierarchy()) return false;
    auto* button = node->Get<engine::Button>();
    return button != nullptr && button->IsInteractableNow();
}

class Player {
  public:
    Player(engine::Engine& engine, int games, std::uint64_t seed, bool detail)
        : engine_(engine), driver_(engine, nullptr), gamesLeft_(games), random_(seed), detail_(detail) {}

    // One look at the screen after a frame: press what a player would press now.
    void AfterFrame() {
        // Where the peak was reached: the screen on show when the high-water mark last rose.
        double peak = StatusMib("VmHWM");
        if (peak > peak_ + 0.05) {
            peak_ = peak;
            peakAt_ = state_;
        }
        auto* dialogs = quiz::DialogController::instance;
        quiz::Dialog* dialog = dialogs != nullptr ? dialogs->current() : nullptr;
        if (dialog != nullptr && !Shown(*dialog)) return;  // still opening or closing
        int scene = engine_.scenes().current();
        if (engine_.scenes().loadPending()) return;
        // A house-advert card over the screen: the player reads it and closes it.
        auto* adverts = quiz::AdmobController::instance;
        if (adverts != nullptr && adverts->ShowingInterstitialAd()) {
            if (After(0.8)) Click("adCloseButton");
            return;
        }
        if (scene == 0) return OnHome(dialog);
        if (scene == 1) return OnPlay(dialog);
    }

    const std::map<std::string, double>& samples() const { return samples_; }
    int gamesPlayed() const { return gamesPlayed_; }
    const std::string& peakAt() const { return peakAt_; }

  private:
    void Sample(const std::string& name) {
        state_ = name;
        samples_[name] = std::max(samples_[name], StatusMib("VmRSS"));
        if (detail_ && name != lastDetail_) {
            lastDetail_ = name;
            std::fprintf(stderr, "%s rss=%.1f anon=%.1f file=%.1f shm=%.1f\n", name.c_str(),
                         StatusMib("VmRSS"), StatusMib("RssAnon"), StatusMib("RssFile"),
                         StatusMib("RssShmem"));
        }
    }

    bool After(double seconds) {
        if (waitUntil_ < 0) waitUntil_ = engine_.time() + seconds;
        if (engine_.time() < waitUntil_) return false;
        waitUntil_ = -1;
        return true;
    }

    void Click(const std::string& path) {
        std::string error;
        if (!driver_.Click(path, error)) std::cerr << "window_game: " << error << "\n";
    }

    void OnHome(quiz::Dialog* dialog) {
        if (dialog != nullptr && dialog->dialogType == quiz::DialogType::Bet) {
            Sample("stake");
            if (After(0.5)) Click("playBtn");
            return;
        }
        if (dialog != nullptr) {
            if (After(0.3)) Click("closeButton");
            return;
        }
        Sample(gamesPlayed_ == 0 ? "home" : "home_again");
        if (!After(1.0)) return;
        if (gamesLeft_ <= 0) {
            engine_.Quit();
            return;
        }
        Click("playButton");
    }

    void OnPlay(quiz::Dialog* dialog) {
        auto* game = quiz::GameController::instance;
        if (game == nullptr) return;
        if (dialog != nullptr) {
            if (dialog->dialogType == quiz::DialogType::EndGame) {
                Sample("result");
                if (!After(1.0)) return;
                ++gamesPlayed_;
                --gamesLeft_;
                Click("homeButton");
            } else if (After(0.5)) {
                Click("closeButton");  // no continue: the game ends on the first wrong answer
            }
            return;
        }
        if (game->ladder.showing()) {
            Sample("ladder");
            if (game->ladder.questButtonClicked) return;
            engine::Node* rung = game->ladder.RungButton(game->currentQuestion);
            if (Pressable(rung) && After(0.4)) Click(rung->name());
            return;
        }
        if (game->mainScreen == nullptr || !game->mainScreen->activeSelf()) return;
        Sample("question");
        if (!game->interactable || game->isAnswerSelected) return;
        if (!After(0.8)) return;
        // The right answer with a chance that falls with the rung, as a fair player might.
        int right = game->question.correctAnswer - 1;
        int choice = right;
        if (!std::bernoulli_distribution(1.0 - game->currentQuestion / 25.0)(random_)) {
            for (int i = 0; i < 4; ++i) {
                if (i != right && Pressable(game->answerButtons[static_cast<std::size_t>(i)])) choice = i;
            }
        }
        Click("answerButtons" + std::to_string(choice));
    }

    engine::Engine& engine_;
    app::HeadlessDriver driver_;
    int gamesLeft_;
    int gamesPlayed_ = 0;
    std::mt19937_64 random_;
    double waitUntil_ = -1;
    std::map<std::string, double> samples_;
    bool detail_;
    std::string lastDetail_;
    std::string state_ = "start";
    double peak_ = 0;
    std::string peakAt_ = "start";
};

}  // namespace

int main(int argc, char** argv) try {
    app::Options options;
    int games = 1;
    float speed = 1;
    std::uint64_t seed = 1;
    bool detail = false;
    CLI::App cli{"Plays whole games in the game's window and reports its resident memory.", "window_game"};
    cli.add_option("--games", games, "Games to play (default 1)")->check(CLI::PositiveNumber);
    cli.add_option("--speed", speed, "Game time per real second (default 1)")->check(CLI::PositiveNumber);
    cli.add_option("--profile", options.profileDir, "Profile folder (a fresh one for a first start)")
        ->required();
    cli.add_option("--data", options.dataDir, "Game data folder");
    options.language = "English";  // a language already chosen: no first-start dialog
    cli.add_option("--lang", options.language, "Language of the games (default English)");
    cli.add_option("--seed", seed, "Seed of the game's and the player's draws (default 1)");
    cli.add_flag("--detail", detail, "Also print each screen's memory as it comes (anonymous, file, shared)");
    CLI11_PARSE(cli, argc, argv);
    options.seed = seed;

    app::App game(options);
    game.engine().timeScale = speed;
    Player player(game.engine(), games, seed, detail);
    game.afterWindowFrame = [&] { player.AfterFrame(); };
    int status = game.Run();
    if (status != 0) return status;
    const char* order[] = {"home", "stake", "ladder", "question", "result", "home_again"};
    // The high-water mark as the kernel counts it; a sample can read a little higher, as the kernel
    // updates the mark in batches.
    double peak = StatusMib("VmHWM");
    for (const char* name : order) {
        auto it = player.samples().find(name);
        double mib = it == player.samples().end() ? 0.0 : it->second;
        peak = std::max(peak, mib);
        std::printf("%s_mib=%.1f ", name, mib);
    }
    std::printf("peak_mib=%.1f peak_at=%s games=%d\n", peak, player.peakAt().c_str(), player.gamesPlayed());
    return player.gamesPlayed() == games ? 0 : 1;
} catch (const std::exception& error) {
    std::fprintf(stderr, "window_game: %s\n", error.what());
    return 2;
}
