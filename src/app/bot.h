#pragma once
// A player made of code, for soak runs and for measuring whole games: it plays through the same
// controller, widgets and pointer a player uses. On the ladder it presses the glowing rung; on a question
// it thinks for a moment and presses an answer, the right one with a chance that falls with the rung;
// offered a continue it pays rubies while it has two, else gives up; at the result it plays again. In
// about half of its games it uses each lifeline, at a rung drawn for that game: it reads the audience's
// vote to its end, asks one of its experts and hears the answer out.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <random>
#include <string>

#include "app/headless.h"

namespace quiz {
class Dialog;
}  // namespace quiz

namespace app {

struct BotResult {
    int games = 0;      // games played to their result
    int wins = 0;       // games won at the fifteenth question
    int questions = 0;  // questions put on the screen
    int coins = 0;      // the wallet at the end
    int rubies = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    // Uses of each lifeline, in the order of Bot::kLifelines.
    std::array<int, 4> lifelines{};
    // "games=N wins=N questions=N coins=N rubies=N simulated_s=X wall_s=X"
    std::string Line() const;
};

class Bot {
  public:
    // Plays on the play screen the driver's engine shows (or is about to show).
    Bot(HeadlessDriver& driver, std::uint64_t seed);

    // Plays until `games` more games have reached their result; returns false when the game stopped
    // moving (nothing due and nothing to press) before that.
    bool Play(int games);
    const BotResult& result() const { return result_; }

    // The chance of a right answer on a rung: 1 − rung / 50, from 0.98 on the first to 0.70 on the top.
    static double RightChance(int rung) { return 1.0 - rung / 50.0; }
    // The lifeline buttons.
    static constexpr std::array<const char*, 4> kLifelines = {"support5050", "supportAudience",
                                                              "supportNewQuestion", "supportExpert"};

  private:
    // Presses what a player would press now; false when there is nothing to do but wait.
    bool Act(int& gamesLeft);
    bool ActInDialog(quiz::Dialog& dialog, int& gamesLeft);
    bool Click(const std::string& path);
    // Draws, once per game, which lifelines the bot uses and from which rung on.
    void PlanLifelines();
    // Presses a planned lifeline that is due on this rung; false when none is.
    bool UseLifeline();

    HeadlessDriver& driver_;
    std::mt19937_64 random_;
    BotResult result_;
    // Game time at which the bot answers the question on screen; negative while not thinking.
    double answerAt_ = -1;
    // The result on screen has been counted (a later Play replays from it without counting it again).
    bool resultSeen_ = false;
    // The game the lifelines were planned for (its number in the games counter), and for each lifeline
    // the rung from which it is used; 0 for not in this game.
    int plannedGame_ = -1;
    std::array<int, 4> plan_{};
    // Replay was pressed on the result on screen; seeing that result again means it was refused.
    bool replayPressed_ = false;
    bool replayRefused_ = false;
};

// Plays `games` games and prints the result line; 0 on success, 1 when the game got stuck.
int RunBot(HeadlessDriver& driver, int games, std::uint64_t seed, std::ostream& out);

}  // namespace app
