// Starting a game in this process, the one way every face, tool, test and
// benchmark does it: the process back to its launch state, the platform's
// devices plugged in, the game's entry point, then its context attributes
// and launch-finished callback. And what a player standing in for a person
// hands the face before each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/geometry.h"
#include "engine/host.h"
#include "engine/run/options.h"
#include "engine/settings.h"
#include "engine/trace.h"

namespace eng {

class View;
namespace run {
class InputRecorder;
}

// What a player standing in for the person does before a frame (--autoplay):
// one finger down, moved or lifted, the back key, a picture of the frame, or
// a note for the recording (a comment line there: where the player is).
struct PlayerInput {
    enum class Kind { Down, Move, Up, Back, Screenshot, Note };
    Kind kind = Kind::Down;
    Vec2 point;        // canvas points (Down, Move, Up)
    std::string text;  // Screenshot: the PNG to write; Note: the comment
};

// Asked before every frame: appends that frame's input, which the face
// delivers as it delivers a person's, and returns kKeepPlaying, or the exit
// status to stop with once this input is delivered.
inline constexpr int kKeepPlaying = -1;
using FramePlayer = std::function<int(std::vector<PlayerInput>&)>;

struct GameHooks {
    std::string name = "game";   // the program's name, as --help and messages call it
    std::string title = "Game";  // the window's title, the game's name as a person reads it
    // The window's icon: the bytes of a PNG picture (none: the desktop's default).
    std::span<const unsigned char> icon;
    // Where an installed game keeps its resources, from the program's folder.
    std::string installedResources = "../share/game/resources";
    // The program with the window face, for a program built without it
    // (engine/native/window.h): its file name, found beside that program or,
    // installed, in this folder seen from that program's folder.
    std::string windowProgram = "game-window";
    std::string installedWindowProgram = "../libexec/game";
    std::string version;  // --version prints "<name> <version>"
    // Appended to --help: what the game reads after `--`.
    std::string usage;
    // The game's own options that tell something and stop (--list-rooms).
    std::vector<GameCommand> commands;
    // Called once before launch, as the host calls a library's entry point.
    std::function<void()> entryPoint;
    // Named process-wide flags, for the harness's `flags` command.
    std::function<std::vector<std::pair<std::string, bool>>()> flags;
    // The game's own player for --autoplay, made once after launch.
    std::function<FramePlayer(const LaunchOptions&)> autoplay;
    // The options after `--` that have that player leave a picture of its
    // progress in a folder (what the window build does where there is no
    // display to show it: see engine/native/run_engine.h).
    std::function<std::vector<std::string>(const std::string& folder)> picturesInto;
    // Returns the game's own process-wide state (flags, registries) to its
    // launch values; part of resetProcess.
    std::function<void()> reset;
    // What the stand-in hosts of the faces answer, in the game's words.
    HostVocabulary host;
};

// Every engine singleton and the game's own state (GameHooks::reset) back
// to their launch values: see engine/reset.h.
void resetProcess(const GameHooks& hooks = {});

// For scenes built by hand (fixtures, benchmarks): resetProcess, then the
// asset folder and a view with the 1024 x 768 design canvas, as a launched
// game has them; nothing of the game is launched.
void resetForScenes(const std::string& assets, const GameHooks& hooks = {});

// The devices and settings a launch plugs in.
struct Platform {
    std::unique_ptr<SettingsStorage> storage;         // null: in memory, empty
    AudioDevice* audio = nullptr;                     // null: silence
    HostBridge* host = nullptr;                       // null: every look-up fails
    TraceSink* trace = nullptr;                       // null: nobody listens
    Size frameSize{1024, 768};                        // the device frame in pixels
    uint32_t seed = 1;                                // both random generators
    std::string assets;                               // the asset folder
    std::function<void(const std::string&)> openURL;  // after the trace line
    std::function<void(View&)> viewCreated;           // a window to open for it
};

// The launch's frame size, seed and asset folder; the face plugs in its devices.
Platform platformFor(const LaunchOptions& options);

// resetProcess, then the platform plugged in, the entry point, the context
// attributes and the launch-finished callback. False (and nothing launched
// past the entry point) when the game made no application.
bool launchGame(Platform platform, const GameHooks& hooks);

// Delivers one input of a stand-in player as a person's would arrive: a
// finger as touch 0, the back key pressed and released; with a recorder,
// written down as a script too (and a note as a comment there). A picture
// of the frame goes to `screenshot`.
void deliverPlayerInput(const PlayerInput& in, run::InputRecorder* recorder,
                        const std::function<void(const std::string&)>& screenshot);

}  // namespace eng
