// The harness's script: one command a line, read and checked whole before
// anything runs, so a bad line costs nothing but its message.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng::run {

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

// Reads the whole script from a file, or standard input for "-". On failure
// `error` says why (it cannot be read, or it goes on past 64 MiB).
bool readScript(const std::string& source, std::string& text, std::string& error);

}  // namespace eng::run
