// The command line every face understands: the options of a launch, and
// the --help text listing them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng {

// Windows (and the textures behind them) open up to this many pixels a
// side; the harness's frames are no larger.
inline constexpr int kLargestFrameSide = 16384;

struct LaunchOptions {
    bool headless = false;
    std::string script;     // --script FILE, "-" for standard input
    std::string traceFile;  // --trace FILE; empty: standard output
    uint32_t seed = 1;      // --seed N
    bool seedGiven = false;
    Size frameSize{1024, 768};  // --frame-size WxH
    std::string assets;         // --assets DIR; empty: the project's resources/
    std::string
        settingsFile;        // --settings FILE; empty: headless in memory, desktop in the user's data folder
    bool noHost = false;     // --no-host: every host look-up fails
    bool ads = false;        // --ads: the window's and the page's stand-in host shows its adverts
    bool noAds = false;      // --no-ads: no stand-in adverts, even with --ads
    std::string recordFile;  // --record FILE: the desktop writes its input as a harness script
    bool autoplay = false;   // --autoplay: the game's own player plays (GameHooks::autoplay)
    std::vector<std::string> extra;  // after `--`: options the game reads on its own
    bool showHelp = false;           // --help, -h
    bool showVersion = false;        // --version
    std::string command;             // a game's own command (GameCommand::name) to run instead

    // Stand-in adverts are for a grown-up who asks for them: off unless
    // --ads is given, and a --no-ads anywhere on the line has the last word.
    bool showsAdverts() const { return ads && !noAds; }
};

// An option of the game's own that tells something and stops, as --version
// does (the game's --list-rooms): --help lists it, the native program runs it.
struct GameCommand {
    std::string name;  // "--list-rooms"
    std::string help;
    std::function<int()> run;  // prints on standard output; returns the exit status
};

// Parses argv; on a bad option writes a message to *error and returns false.
// The first --help, -h, --version or game command before `--` wins over the
// rest of the line, bad options too: only its flag (or `command`) is set.
bool parseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string* error,
                        std::span<const GameCommand> commands = {});

// The --help text: every option parseLaunchOptions takes, the game's
// commands, then gameUsage.
std::string launchUsage(const std::string& program, const std::string& gameUsage,
                        std::span<const GameCommand> commands = {});

}  // namespace eng
