// The harness's script: one command a line, read and checked whole before
// anything runs, so a bad line costs nothing but its message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace eng::run {

// Limits that no real script reaches; beyond them a line is a typo. A
// recording (input_recorder.h) never writes past them.
inline constexpr double kMaxWaitSeconds = 1e5;
inline constexpr long long kMaxFrames = 6'000'000;
inline constexpr double kMaxCoordinate = 1e6;
inline constexpr long long kMaxKeyCode = 65535;
// The longest command there is (a dump's name, a screenshot's path, ten
// fingers) is a few hundred bytes; a longer line is refused as it is read,
// before it costs more than this.
inline constexpr std::size_t kMaxLineBytes = 64 << 10;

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

// Reads the commands one at a time from the script's text, which it keeps
// no copy of: playing a script costs the text and one command, however
// long it is.
class ScriptReader {
public:
    explicit ScriptReader(const std::string& text) : text_(text) {}
    // The next command. False at the end, or at a bad line, where *error
    // reads "line N: what is wrong" (and is empty at the end).
    bool next(ScriptCommand& cmd, std::string* error);

private:
    const std::string& text_;
    std::size_t at_ = 0;
    int lineNo_ = 0;
};

// Every line checked, nothing kept. On the first bad line: false, and
// *error reads "line N: what is wrong".
bool checkScript(const std::string& text, std::string* error);

// Every command, for a caller that wants them all at hand.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error);

// Reads the whole script from a file, or standard input for "-". On failure
// `error` says why (it cannot be read, a line is longer than kMaxLineBytes,
// or it goes on past 64 MiB).
bool readScript(const std::string& source, std::string& text, std::string& error);

}  // namespace eng::run
