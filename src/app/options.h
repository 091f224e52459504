#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    std::string profileDir;  // empty: the default profile folder
    std::string dataDir;     // empty: data/ beside the binary
    std::string language;    // empty: the stored or system language
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    // --window or --fullscreen was given: the remembered window place is not used.
    bool windowGiven = false;
    std::optional<std::uint64_t> seed;
    std::string renderer = "software";
    bool mute = false;  // open no audio device
    bool headless = false;
    std::string script;  // a file, or "-" for standard input
    int botGames = 0;
    // Coins and statistics written with other salts are set aside (a copy of the profile is kept).
    bool startAfresh = false;
};

// Parses argv. Returns the options, or an exit status when the program should stop at once
// (--help, --version: 0; a bad command line: 2, with the error printed).
struct ParseResult {
    Options options;
    std::optional<int> exitStatus;
};
ParseResult ParseOptions(int argc, char** argv);

}  // namespace app
