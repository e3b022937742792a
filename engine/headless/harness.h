// The headless harness: plays a script of touches and keys on a simulated
// clock of exactly 1/60 s a frame and writes what the game does as JSON
// lines (json_lines.h). The whole script is read and checked before
// anything runs, so a bad line costs nothing but its message.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/run/json_lines.h"
#include "engine/run/launcher.h"

namespace eng::headless {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Frames,
        Down,
        Move,
        Up,
        Cancel,
        Back,
        Key,
        Reward,
        Background,
        Foreground,
        Dump,
        Flags,
        Setting,
        Screenshot,
        Quit
    };
    Kind kind = Kind::Quit;
    int line = 0;
    long long number = 0;      // frames to run (wait, frames) or a key code
    std::vector<Vec2> points;  // touches, in the order listed
    std::string text;          // dump's node name, setting's key, screenshot's file
};

// On the first bad line: false, and *error reads "line N: what is wrong".
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error);

// A `dump` line and the node lines of the newest scene; only the nodes named
// *only when it is given.
void writeDump(JsonTraceSink& sink, const std::string* only);

// Returns the exit status: 0 after the script, quit or the game's end; 2 for
// a script that cannot be read or parsed, or a trace that cannot be written.
int runHarness(const LaunchOptions& options, const GameHooks& hooks);

}  // namespace eng::headless
