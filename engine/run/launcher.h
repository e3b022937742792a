// Starting the engine from main(): parses the command line, picks the face
// (a desktop window, or the headless harness with --headless), calls the
// game's entry point, then its launch-finished callback, and runs the loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"

namespace eng {

struct LaunchOptions;

// What a player standing in for the person does before a frame (--autoplay):
// one finger down, moved or lifted, the back key, or a picture of the frame.
struct PlayerInput {
    enum class Kind { Down, Move, Up, Back, Screenshot };
    Kind kind = Kind::Down;
    Vec2 point;        // canvas points (Down, Move, Up)
    std::string file;  // Screenshot: the PNG to write
};

// Asked before every frame: appends that frame's input, which the face
// delivers as it delivers a person's, and returns kKeepPlaying, or the exit
// status to stop with once this input is delivered.
inline constexpr int kKeepPlaying = -1;
using FramePlayer = std::function<int(std::vector<PlayerInput>&)>;

struct GameHooks {
    std::string name = "game";  // the program's name, as --help and messages call it
    // Where an installed game keeps its resources, from the program's folder.
    std::string installedResources = "../share/game/resources";
    std::string version;  // --version prints "<name> <version>"
    // Appended to --help: what the game reads after `--`.
    std::string usage;
    // Called once before launch, as the host calls a library's entry point.
    std::function<void()> entryPoint;
    // Named process-wide flags, for the harness's `flags` command.
    std::function<std::vector<std::pair<std::string, bool>>()> flags;
    // The game's own player for --autoplay, made once after launch.
    std::function<FramePlayer(const LaunchOptions&)> autoplay;
};

// Windows (and the textures behind them) open up to this many pixels a side.
inline constexpr int kLargestWindowSide = 16384;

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
    bool noAds = false;      // --no-ads: the desktop host skips its stand-in interstitials
    std::string recordFile;  // --record FILE: the desktop writes its input as a harness script
    bool autoplay = false;   // --autoplay: the game's own player plays (GameHooks::autoplay)
    std::vector<std::string> extra;  // after `--`: options the game reads on its own
    bool showHelp = false;           // --help, -h
    bool showVersion = false;        // --version
};

// Parses argv; on a bad option writes a message to *error and returns false.
bool parseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string* error);

// The --help text: every option parseLaunchOptions takes, then gameUsage.
std::string launchUsage(const std::string& program, const std::string& gameUsage);

}  // namespace eng
