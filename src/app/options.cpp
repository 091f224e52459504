/*
 * Turns the command line into Options. CLI11 writes most values straight into the result's fields,
 * so an option that is not given keeps its default there; the window size and the seed pass
 * through local variables first. Checks that CLI11 is not asked to make follow the parse, and a
 * set exitStatus tells the caller to stop.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>

#ifndef QL_VERSION
// Used only when the build defines no version.
#define QL_VERSION "0.0.0"
#endif

namespace app {

ParseResult ParseOptions(int argc, char** argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli{"Quiz Ladder: climb fifteen questions against the clock.", "quizladder"};
    cli.set_version_flag("--version", std::string("quizladder ") + QL_VERSION);
    std::string window;
    // Kept apart from o.seed so that it stays empty without --seed, while an explicit --seed 0
    // still counts as given.
    std::uint64_t seed = 0;
    cli.add_option("--profile", o.profileDir,
                   "Folder of the player's profile (default: $XDG_DATA_HOME/quizladder)");
    cli.add_option("--data", o.dataDir, "Folder of the game data (default: data/ beside the program)");
    cli.add_option("--lang", o.language, "Language of this run, e.g. English or Italian");
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    cli.add_flag("--fullscreen", o.fullscreen, "Fill the screen");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random draws, for repeatable runs");
    cli.add_option("--renderer", o.renderer, "software (default) or accelerated")
        ->check(CLI::IsMember({"software", "accelerated"}));
    cli.add_flag("--mute", o.mute, "Open no audio device: no music, effects or voice (setting audio.mute)");
    cli.add_flag("--headless", o.headless, "Run without a window, on simulated time, as fast as possible");
    cli.add_option("--script", o.script, "With --headless: commands from FILE, or - for standard input");
    cli.add_option("--bot", o.botGames,
                   "With --headless: play GAMES games and print a summary; without --profile they are "
                   "played in a fresh temporary profile, removed afterwards")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--start-afresh", o.startAfresh,
                 "When the profile's coins and statistics were written with other store salts: keep a "
                 "copy of the profile beside it and start them from zero");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version; exit prints the matching text and returns
        // the status.
        result.exitStatus = cli.exit(e);
        return result;
    }
    if (!window.empty()) {
        std::smatch m;
        // The whole text must match, so "540x960 " with a trailing space is refused. At most five
        // digits a side keep stoi within range.
        if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))"))) {
            std::cerr << "--window: expected WxH, for example 540x960\n";
            result.exitStatus = 2;
            return result;
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
    }
    if (*seedOption) o.seed = seed;
    o.windowGiven = !window.empty() || o.fullscreen;
    // A bot count of 0 is the same as no --bot, so it passes without --headless.
    if ((!o.script.empty() || o.botGames > 0) && !o.headless) {
        std::cerr << "--script and --bot need --headless\n";
        result.exitStatus = 2;
    }
    return result;
}

}  // namespace app
